/*
 * Runs the main menu and its panels, the level select and the panel of a secret star. Buttons
 * reach the handlers through the names registered at the end of each section, and the handlers
 * switch panels, play the hand and wood feedback, or request a scene by build index. Stored
 * progress ties the parts together: MENUNEW continues at the stored level, MENU can set that level
 * back to 1, and MenuButtons reads the star count when it is created.
 */
#include "game/flow/menu.h"

#include <string>

#include "game/state/prefs_keys.h"
#include "game/state/zones.h"
#include "platform/app.h"
#include "platform/input.h"
#include "platform/level.h"
#include "platform/registry.h"
#include "platform/settings.h"

namespace gloam::game {
namespace {
// A build index, used both by Unlock and by its Loads entry so that the two cannot drift apart.
constexpr int kBonusLevel = 31;
constexpr int kStarsForBonus = 10;
}  // namespace

// ---- MENUNEW ---------------------------------------------------------------

void MENUNEW::Strike() {
    Hand->Play("Hit");
}

// The build index comes from the stored progress: with 7 stored this loads scene 7, and after
// MENU::Level0 it loads scene 1.
void MENUNEW::OnButtonPress1() {
    Strike();
    transition->SetTrigger("Stop");
    LoadScene(prefs::kLevel.Get());  // at the end of the frame; the knock still plays
    Wood->Play();
}

// Feedback only: this handler switches no panel and loads no scene.
void MENUNEW::OnButtonPress2() {
    Strike();
    Wood->Play();
}

void MENUNEW::OnButtonPress3() {
    Strike();
    Wood->Play();
}

// Sets the same transition trigger as OnButtonPress1, but requests no scene itself.
void MENUNEW::OnButtonPress4() {
    Strike();
    transition->SetTrigger("Stop");
    Wood->Play();
}

void MENUNEW::ButtonDevs() {
    Canvas->SetActive(true);
}

void MENUNEW::OnButtonPressAds() {
    OpenLink(Settings::StoreLink());
}

void MENUNEW::OnFrame() {
    // The phone's back button leaves the game from the menu, unasked; a
    // keyboard's Escape asks first (the menu's quit question).
    if (KeyPressed(Key::Back)) Quit();
}

GLOAM_SCRIPT(MENUNEW) {
    // "Hit" here and "Stop" below repeat the strings used in Strike and the press handlers; rename
    // them together.
    c.Field("Hand", &MENUNEW::Hand).Plays("Hit");
    c.Field("Canvas", &MENUNEW::Canvas);
    c.Field("transition", &MENUNEW::transition).Sets("Stop");
    c.Field("Wood", &MENUNEW::Wood);
    c.Handler("OnButtonPress1", &MENUNEW::OnButtonPress1);
    c.Handler("OnButtonPress2", &MENUNEW::OnButtonPress2);
    c.Handler("OnButtonPress3", &MENUNEW::OnButtonPress3);
    c.Handler("OnButtonPress4", &MENUNEW::OnButtonPress4);
    c.Handler("ButtonDevs", &MENUNEW::ButtonDevs);
    c.Handler("OnButtonPressAds", &MENUNEW::OnButtonPressAds);
}

// ---- MenuButtons -----------------------------------------------------------

void MenuButtons::OnCreate() {
    // The count is read only at creation, so neither the label nor the button follows a later
    // change. With 9 stored the button is disabled; with 10 it keeps the state it already had,
    // since nothing here enables it.
    Texts->SetText(std::to_string(prefs::kSecret.Get()));
    // Exactly ten: more stars than that close the bonus level again.
    if (prefs::kSecret.Get() != kStarsForBonus) Stars->SetInteractable(false);
}

// This handler and OnButtonPressBack are mirror images: each sets both panels, so that Main and
// Options are not left showing together.
void MenuButtons::OnButtonPress() {
    Main->SetActive(false);
    Options->SetActive(true);
    Hand->Play("Hit");
    Wood->Play();
}

void MenuButtons::OnButtonPressBack() {
    Main->SetActive(true);
    Options->SetActive(false);
    Hand->Play("Hit");
    Wood->Play();
}

void MenuButtons::StarButton() {
    Main->SetActive(false);
    Star->SetActive(true);
}

void MenuButtons::StarBack() {
    Main->SetActive(true);
    Star->SetActive(false);
}

// The star count is not looked at here; in this class it acts only through the button state set in
// OnCreate.
void MenuButtons::Unlock() {
    LoadScene(kBonusLevel);
}

GLOAM_SCRIPT(MenuButtons) {
    c.Field("Main", &MenuButtons::Main);
    c.Field("Options", &MenuButtons::Options);
    c.Field("Hand", &MenuButtons::Hand).Plays("Hit");
    c.Field("Wood", &MenuButtons::Wood);
    c.Field("Star", &MenuButtons::Star);
    c.Field("Stars", &MenuButtons::Stars);
    c.Field("Texts", &MenuButtons::Texts);
    c.Handler("OnButtonPress", &MenuButtons::OnButtonPress);
    c.Handler("OnButtonPressBack", &MenuButtons::OnButtonPressBack);
    c.Handler("StarButton", &MenuButtons::StarButton);
    c.Handler("StarBack", &MenuButtons::StarBack);
    c.Handler("Unlock", &MenuButtons::Unlock).Loads(kBonusLevel);
}

// ---- MENU ------------------------------------------------------------------

void MENU::Level1() {
    LoadScene(1);
}
void MENU::Level5() {
    LoadScene(5);
}
void MENU::Level10() {
    LoadScene(10);
}
void MENU::Level12() {
    LoadScene(12);
}
void MENU::Level15() {
    LoadScene(15);
}
void MENU::Level19() {
    LoadScene(21);
}  // the entry named 19 opens build index 21
void MENU::Level22() {
    LoadScene(22);
}
void MENU::Level23() {
    LoadScene(23);
}
void MENU::Level25() {
    LoadScene(25);
}
void MENU::Level26() {
    LoadScene(26);
}
void MENU::Level30() {
    LoadScene(30);
}

// Only the level is reset; the star count stays. The value is 1 and not 0 because index 0 is the
// menu itself, so continuing afterwards opens the first level.
void MENU::Level0() {
    prefs::kLevel.Set(1);
    LoadScene(0);
}

GLOAM_SCRIPT(MENU) {
    // Each Loads number repeats the index that its handler passes to LoadScene, including 21 for
    // Level19; change both together.
    c.Handler("Level1", &MENU::Level1).Loads(1);
    c.Handler("Level5", &MENU::Level5).Loads(5);
    c.Handler("Level10", &MENU::Level10).Loads(10);
    c.Handler("Level12", &MENU::Level12).Loads(12);
    c.Handler("Level15", &MENU::Level15).Loads(15);
    c.Handler("Level19", &MENU::Level19).Loads(21);
    c.Handler("Level22", &MENU::Level22).Loads(22);
    c.Handler("Level23", &MENU::Level23).Loads(23);
    c.Handler("Level25", &MENU::Level25).Loads(25);
    c.Handler("Level26", &MENU::Level26).Loads(26);
    c.Handler("Level30", &MENU::Level30).Loads(30);
    c.Handler("Level0", &MENU::Level0).Loads(0);
}

// ---- Star ------------------------------------------------------------------

// No zone exit: the panel stays until its exit button hides it.
void Star::OnZoneEnter(Collider& other) {
    zones::ShowForPlayer(other, Canvas);
}

void Star::OnButtonPressExit() {
    zones::Hide(Canvas);
}

GLOAM_SCRIPT(Star) {
    c.Field("Canvas", &Star::Canvas);
    // No method of this class reads ButtonAd, so nothing here depends on it being set.
    c.Field("ButtonAd", &Star::ButtonAd).optional = true;
    c.Handler("OnButtonPressExit", &Star::OnButtonPressExit);
}

}  // namespace gloam::game
