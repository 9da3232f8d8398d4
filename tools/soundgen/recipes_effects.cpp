// The hands' sounds: doors, chests, drawers, levers, walls, pickups, the
// dog, the statue, the ghosts, the heartbeat and the props' loops.
#include <algorithm>
#include <cmath>

#include "synth.h"

namespace soundgen {
namespace {

// Three hits 0.22 s apart, each 8 Hz above the last (105, 113, 121) and the final one softer. The
// third starts at 0.44 s and runs 0.25 s, which just fits the 0.7 s buffer.
Buffer Knock() {
    Noise n(1);
    Buffer out = Silence(0.7f);
    for (int k = 0; k < 3; ++k) {
        Buffer hit = Tone(105.0f + 8.0f * float(k), 0.25f, 28);
        MixAt(hit, NoiseBurst(n, 320, 2.0f, 0.15f, 55), 0, 1.5f);
        MixAt(out, hit, 0.22f * float(k), k == 2 ? 0.8f : 1.0f);
    }
    return out;
}

Buffer CreakSound() {
    Noise n(2);
    return Friction(n, 1.6f, 38, 720);
}

// Two rings, the second 0.13 s later, 6% higher and quieter. The partials are not multiples of one
// pitch, which makes the sound metal rather than a note; the higher ones enter at 1/2, 1/3 and 1/4
// of the first.
Buffer KeyPickup() {
    Noise n(3);
    Buffer out = Silence(0.6f);
    const float partials[] = {2210, 3170, 4490, 5930};
    for (int hit = 0; hit < 2; ++hit) {
        Buffer ring = Silence(0.45f);
        for (int p = 0; p < 4; ++p)
            MixAt(ring, Tone(partials[p] * (hit ? 1.06f : 1.0f), 0.45f, 9.0f + 4.0f * float(p)), 0,
                  1.0f / float(p + 1));
        MixAt(ring, NoiseBurst(n, 6000, 1.5f, 0.02f, 200), 0, 0.6f);
        MixAt(out, ring, 0.13f * float(hit), hit ? 0.7f : 1.0f);
    }
    return out;
}

Buffer Chest() {
    Noise n(4);
    Buffer out = Friction(n, 1.0f, 30, 450);
    Buffer thud = Tone(68, 0.4f, 14);
    MixAt(thud, Thump(n, 400, 0.3f, 20), 0, 2.0f);
    MixAt(out, thud, 1.02f, 1.4f);
    return out;
}

// A wet, soft pull: a glass eye prised from its socket.
Buffer EyeTake() {
    Noise n(13);
    Buffer out = Silence(0.55f);
    MixAt(out, Thump(n, 700, 0.25f, 16), 0, 1.0f);
    MixAt(out, NoiseBurst(n, 900, 3, 0.18f, 22), 0.05f, 0.6f);
    Buffer pop = Tone(260, 0.12f, 40);
    MixAt(pop, NoiseBurst(n, 1800, 5, 0.05f, 90), 0, 0.5f);
    MixAt(out, pop, 0.28f, 0.9f);
    return out;
}

// Wood sliding on wood, ending in a stop.
Buffer Drawer() {
    Noise n(14);
    Buffer out = Silence(0.9f);
    // The noise and the friction both last 0.6 s and the stop is mixed at 0.6 s, so these three
    // times have to move together.
    Buffer slide = NoiseBurst(n, 240, 2, 0.6f, 2);
    MixAt(out, slide, 0, 0.8f);
    MixAt(out, Friction(n, 0.6f, 60, 380), 0, 0.3f);
    Buffer stop = Tone(140, 0.25f, 25);
    MixAt(stop, Thump(n, 900, 0.2f, 30), 0, 1.5f);
    MixAt(out, stop, 0.6f, 1.0f);
    return out;
}

// A small hinge squeak and a latch: a cabinet or box door.
Buffer Cabinet() {
    Noise n(15);
    Buffer out = Silence(0.8f);
    Buffer click = NoiseBurst(n, 3200, 6, 0.04f, 120);
    MixAt(out, click, 0, 1.0f);
    MixAt(out, Friction(n, 0.5f, 90, 1300), 0.08f, 0.8f);
    MixAt(out, Tone(520, 0.2f, 30), 0.6f, 0.4f);
    return out;
}

Buffer BrickHit() {
    Noise n(5);
    Buffer out = Thump(n, 1300, 0.6f, 11);
    MixAt(out, Tone(58, 0.5f, 10), 0, 0.8f);
    for (int k = 0; k < 14; ++k)  // crumbs falling away
        MixAt(out, NoiseBurst(n, n.Uniform(1500, 4000), 3, 0.03f, 120), n.Uniform(0.05f, 0.5f),
              n.Uniform(0.1f, 0.4f));
    return out;
}

Buffer WoodHit() {
    Noise n(6);
    Buffer out = NoiseBurst(n, 520, 4, 0.5f, 24);
    MixAt(out, Tone(180, 0.4f, 18), 0, 0.5f);
    MixAt(out, NoiseBurst(n, 3000, 2, 0.015f, 250), 0, 0.8f);  // the crack
    return out;
}

// Eight ratchet clicks 0.06 s apart, the last at 0.42 s, then a clank at 0.53 s. The clank lasts
// 0.35 s and so ends at 0.88 s, just inside the 0.9 s buffer.
Buffer Lever() {
    Noise n(7);
    Buffer out = Silence(0.9f);
    for (int k = 0; k < 8; ++k)
        MixAt(out, NoiseBurst(n, 2500, 6, 0.03f, 150), 0.06f * float(k), 0.6f);
    Buffer clank = Silence(0.35f);
    const float partials[] = {610, 1130, 1720, 2590};
    for (int p = 0; p < 4; ++p)
        MixAt(clank, Tone(partials[p], 0.35f, 12.0f + 3.0f * float(p)), 0, 1.0f / float(p + 1));
    MixAt(out, clank, 0.53f, 1.2f);
    return out;
}

// Low noise through two low-passes in series, plus a band of grit that pulses three times a
// second. The half-sine envelope starts and ends at zero, so the 2.5 in it has to follow the
// buffer length.
Buffer StatueRumble() {
    Noise n(8);
    Buffer out(Samples(2.5f));
    LowPass lp1(90), lp2(140);
    BandPass grind(380, 3);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        float env = std::sin(3.14159f * t / 2.5f);
        float rumble = lp2(lp1(n.White())) * 6.0f;
        float g = grind(n.White()) * (0.5f + 0.5f * std::sin(kTwoPi * 3.0f * t));
        out[i] = (rumble + 0.4f * g) * env;
    }
    return out;
}

// One noise sample per step drives both formants, so they sound as one breath. The vowels come
// from sliding the filters: f1 between 400 and 1800 Hz, f2 between 1900 and 3100.
Buffer GhostWhisper() {
    Noise n(9);
    Buffer out(Samples(1.6f));
    BandPass f1(1200, 6), f2(2600, 8);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        if (i % 64 == 0) {  // the formants glide like a voice
            f1.Tune(1100 + 700 * std::sin(kTwoPi * 0.9f * t), 6);
            f2.Tune(2500 + 600 * std::sin(kTwoPi * 1.3f * t + 1.0f), 8);
        }
        // max drops the negative half of the sine, leaving silence between syllables. At 2.6 a
        // second, 1.6 s holds four and the start of a fifth, which the half-sine fades to nothing.
        float syllables =
            std::max(0.0f, std::sin(kTwoPi * 2.6f * t)) * std::sin(3.14159f * t / 1.6f);
        float w = n.White();
        out[i] = (f1(w) + 0.7f * f2(w)) * syllables;
    }
    return out;
}

// A harmonic tone with vibrato plus noise. The pitch climbs from 480 to 900 Hz in the first 0.35 s
// and sinks to 600 by the end.
Buffer GhostScream() {
    Noise n(10);
    const float seconds = 1.3f;
    Buffer out(Samples(seconds));
    BandPass breath(3000, 1.5f);
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        float sweep =
            t < 0.35f ? 480 + 420 * t / 0.35f : 900 - 300 * (t - 0.35f) / (seconds - 0.35f);
        float hz = sweep * (1.0f + 0.03f * std::sin(kTwoPi * 6.5f * t));
        // Phase is summed in cycles from the momentary pitch. Multiplying hz by t instead would
        // shift the pitch whenever the sweep or vibrato moved.
        phase += hz / float(kRate);
        float v = 0;
        for (int k = 1; k <= 6; ++k) v += std::sin(kTwoPi * phase * float(k)) / float(k);
        float env = std::min(1.0f, t / 0.05f) * std::exp(-1.2f * t);
        out[i] = (v + 0.6f * breath(n.White())) * env;
    }
    return out;
}

Buffer Footsteps() {
    Noise n(11);
    Buffer out = Silence(2.0f);
    for (int k = 0; k < 4; ++k) {
        Buffer step = Thump(n, 650, 0.25f, 26);
        MixAt(step, Tone(82, 0.2f, 30), 0, 0.7f);
        MixAt(step, NoiseBurst(n, 1800, 2, 0.08f, 60), 0.03f, 0.3f);  // the scuff
        MixAt(out, step, 0.5f * float(k), k % 2 ? 0.8f : 1.0f);
    }
    return out;
}

// Eight seconds that loop seamlessly: every frequency makes whole cycles.
Buffer Drone() {
    Noise n(12);
    const float seconds = 8.0f;
    Buffer out(Samples(seconds));
    struct P {
        float hz, amp, phase;
    };
    // Times 8 s these give 440, 441, 660, 882 and 1319 cycles. A new frequency must be a multiple
    // of 0.125 Hz, or the loop point will jump. The pair at 55 and 55.125 beats once per loop.
    std::vector<P> parts = {{55.0f, 1.0f, 0},
                            {55.125f, 0.8f, 1.0f},
                            {82.5f, 0.4f, 2.0f},
                            {110.25f, 0.25f, 0.5f},
                            {164.875f, 0.12f, 1.5f}};
    // The integer is divided by 8, which keeps these 40 sines on the same 0.125 Hz grid, from 100
    // to about 400 Hz.
    for (int k = 0; k < 40; ++k)  // a bed of air, also whole cycles
        parts.push_back({float(800 + int(n.Uniform(0, 2400))) / 8.0f, 0.02f, n.Uniform(0, kTwoPi)});
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        float v = 0;
        for (const P& p : parts) v += p.amp * std::sin(kTwoPi * p.hz * t + p.phase);
        out[i] = v * (0.8f + 0.2f * std::sin(kTwoPi * 0.25f * t));
    }
    return out;
}

// Materials as mode sets: struck wood rings low and short, iron high and long.
std::vector<Modes::Mode> WoodModes(float pitch = 1.0f) {
    // pitch scales the frequencies and leaves the other two values alone, so a lower pitch gives a
    // bigger piece of the same material. At 0.5 the set sits at 90, 197.5, 360 and 565 Hz.
    return {{180 * pitch, 0.09f, 1.0f},
            {395 * pitch, 0.07f, 0.7f},
            {720 * pitch, 0.05f, 0.45f},
            {1130 * pitch, 0.03f, 0.3f}};
}
// The second value of the first mode is ten times that of wood, 0.9 against 0.09, which is the
// long ring. At ClockTick's pitch of 3.0 the top mode reaches 12690 Hz; it has to stay under half
// of kRate.
std::vector<Modes::Mode> IronModes(float pitch = 1.0f) {
    return {{420 * pitch, 0.9f, 0.8f},
            {1087 * pitch, 0.7f, 0.6f},
            {1943 * pitch, 0.5f, 0.45f},
            {3011 * pitch, 0.35f, 0.3f},
            {4230 * pitch, 0.25f, 0.2f}};
}
std::vector<Modes::Mode> StoneModes(float pitch = 1.0f) {
    return {{95 * pitch, 0.12f, 1.0f}, {233 * pitch, 0.06f, 0.6f}, {611 * pitch, 0.03f, 0.3f}};
}

Buffer HingeCreak(uint64_t seed, float seconds, float rate, float hz) {
    Noise n(seed);
    return Friction(n, seconds, rate, hz);
}

Buffer DoorWoodOpen() {
    Noise n(101);
    Buffer out = Friction(n, 1.8f, 24, 610);
    MixAt(out, Strike(n, WoodModes(0.8f), 0.5f, 0.01f, 1500), 0.0f, 0.8f);  // the latch
    return out;
}

Buffer DoorIronOpen() {
    Noise n(102);
    Buffer out = Friction(n, 2.0f, 52, 1340);
    MixAt(out, Strike(n, IronModes(0.6f), 1.4f, 0.004f, 3000), 0.0f, 0.5f);
    MixAt(out, Strike(n, IronModes(0.45f), 1.2f, 0.006f, 2000), 1.9f, 0.6f);
    return out;
}

Buffer DoorHeavyOpen() {
    Noise n(103);
    Buffer out = Friction(n, 2.8f, 14, 300);
    // Fade shapes both ends of the scrape before it is mixed, so it neither starts nor stops
    // abruptly under the creak. The wood strike at 2.7 s overlaps its last 0.1 s.
    Buffer scrape = Thump(n, 260, 2.8f, 0.3f);
    Fade(scrape, 0.4f, 0.8f);
    MixAt(out, scrape, 0, 0.6f);
    MixAt(out, Strike(n, WoodModes(0.5f), 0.7f, 0.02f, 500), 2.7f, 1.3f);
    return out;
}

Buffer DoorLocked() {
    Noise n(104);
    Buffer out = Silence(0.7f);
    // The jitter is at most 0.02 s against a spacing of 0.09 s, so the rattles stay in order but
    // do not sound mechanical.
    for (int k = 0; k < 4; ++k)  // the handle rattles against the bolt
        MixAt(out, Strike(n, IronModes(1.3f), 0.15f, 0.003f, 4000),
              0.09f * float(k) + n.Uniform(0, 0.02f), k % 2 ? 0.6f : 1.0f);
    MixAt(out, Strike(n, WoodModes(0.9f), 0.3f, 0.01f, 1200), 0.02f, 0.7f);
    return out;
}

Buffer ChestIronOpen() {
    Noise n(105);
    Buffer out = Friction(n, 1.4f, 44, 980);
    MixAt(out, Strike(n, IronModes(0.7f), 1.0f, 0.004f, 3500), 0.0f, 0.7f);  // the hasp
    MixAt(out, Strike(n, IronModes(0.5f), 1.0f, 0.01f, 1500), 1.35f, 0.9f);
    return out;
}

Buffer DrawerOpen() {
    Noise n(106);
    Buffer out(Samples(0.9f));
    BandPass body(380, 2.5f), grain(2200, 3);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        // The half-sine closes at 0.7 s, where the stop is mixed in. The second factor holds it at
        // exactly zero afterwards, as 3.14159 falls short of pi and would leave a trace.
        float env = std::sin(3.14159f * std::min(1.0f, t / 0.7f)) * (t < 0.7f ? 1.0f : 0.0f);
        float judder = 0.6f + 0.4f * std::sin(kTwoPi * 23.0f * t);
        float w = n.White();
        out[i] = (body(w) * 1.4f + grain(w) * 0.5f) * env * judder;
    }
    MixAt(out, Strike(n, WoodModes(1.2f), 0.3f, 0.01f, 1800), 0.7f, 1.2f);  // it stops
    return out;
}

Buffer LeverWood() {
    Noise n(107);
    Buffer out = Friction(n, 0.7f, 60, 820);
    MixAt(out, Strike(n, WoodModes(1.1f), 0.35f, 0.01f, 1500), 0.62f, 1.5f);
    return out;
}

// The crumbs reuse the wall's own modes, struck shorter and quieter, so the debris sounds like the
// material that broke. crumbHz goes to the main strike as it is and to the pieces times 0.7 to
// 1.5: 2600 gives 1820 to 3900.
Buffer WallBreak(uint64_t seed, std::vector<Modes::Mode> modes, float crumbHz, int crumbs) {
    Noise n(seed);
    Buffer out = Strike(n, modes, 0.9f, 0.03f, crumbHz);
    MixAt(out, Thump(n, 700, 0.8f, 7), 0, 0.6f);
    for (int k = 0; k < crumbs; ++k)  // pieces falling away
        MixAt(out, Strike(n, modes, 0.12f, 0.003f, crumbHz * n.Uniform(0.7f, 1.5f)),
              n.Uniform(0.08f, 0.9f), n.Uniform(0.05f, 0.3f));
    return out;
}

Buffer PickupBook() {
    Noise n(108);
    Buffer out = Strike(n, WoodModes(0.7f), 0.3f, 0.02f, 900);
    Buffer rustle = Granular(
        n, 0.5f, 90, [](Noise& g) { return NoiseBurst(g, g.Uniform(2500, 6000), 2, 0.02f, 200); });
    MixAt(out, rustle, 0.05f, 0.4f);
    return out;
}

Buffer PickupEye() {
    Noise n(109);
    Buffer out(Samples(0.5f));
    BandPass wet(700, 4);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        wet.Tune(500 + 1400 * t, 4);  // a squelch rises as it comes free
        // The filter climbs from 500 to 1200 Hz across the clip while exp(-6t) takes the level
        // down to 5%, with a 31 Hz flutter on top.
        out[i] = wet(n.White()) * std::exp(-6 * t) * (0.7f + 0.3f * std::sin(kTwoPi * 31 * t));
    }
    MixAt(out, Tone(240, 0.12f, 30), 0.3f, 0.3f);
    return out;
}

Buffer PickupTool() {
    Noise n(110);
    Buffer out = Strike(n, IronModes(0.8f), 0.8f, 0.005f, 2500);
    MixAt(out, Strike(n, WoodModes(1.0f), 0.3f, 0.01f, 1200), 0.01f, 0.8f);  // the haft
    return out;
}

Buffer DogGrowl() {
    Noise n(111);
    const float seconds = 2.2f;
    Buffer out(Samples(seconds));
    BandPass f1(420, 5), f2(900, 6);
    Wander rate(112, 3);
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        // A rattling throat: low pulses at a wavering rate through two formants.
        phase += (80 + 15 * rate()) / float(kRate);
        // Emits one sample of 1.0 when the phase completes a cycle. Subtracting 1 rather than
        // resetting to 0 carries the remainder over, which keeps the average rate true.
        float pulse = phase >= 1 ? (phase -= 1, 1.0f) : 0.0f;
        float src = pulse * 3 + 0.25f * n.White();
        float env =
            std::sin(3.14159f * t / seconds) * (0.75f + 0.25f * std::sin(kTwoPi * 1.7f * t));
        out[i] = (f1(src) + 0.6f * f2(src)) * env;
    }
    return out;
}

Buffer DogEat() {
    Noise n(113);
    Buffer out = Silence(2.0f);
    for (int k = 0; k < 7; ++k) {  // chomps with wet smacks between
        // Kept in a variable so that the smack follows its chomp by 0.06 s whatever the random
        // shift. The last smack ends by about 1.83 s, inside the 2 s clip.
        float at = 0.27f * float(k) + n.Uniform(0, 0.05f);
        MixAt(out, Strike(n, StoneModes(2.2f), 0.12f, 0.01f, 2500), at, 0.8f);
        MixAt(out, NoiseBurst(n, n.Uniform(900, 1800), 3, 0.1f, 40), at + 0.06f, 0.6f);
    }
    return out;
}

// Noise excites the stone modes and a grit band together, and both follow the same catchy factor,
// which never falls below 0.5. The envelope opens over 0.3 s and closes over the last 0.5 s; the
// landing strike comes at 2.6 s, just before it starts to close.
Buffer StatueGrind() {
    Noise n(114);
    const float seconds = 3.2f;
    Buffer out(Samples(seconds));
    Modes body(StoneModes(0.7f));
    BandPass grit(1400, 2);
    Wander stick(115, 6);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        float env = std::min(1.0f, t / 0.3f) * std::min(1.0f, (seconds - t) / 0.5f);
        float catchy = 0.5f + 0.5f * std::max(0.0f, stick());  // stone catching on stone
        float w = n.White();
        out[i] = (body(w * catchy * 0.3f) * 4 + grit(w) * catchy) * env;
    }
    MixAt(out, Strike(n, StoneModes(0.5f), 0.8f, 0.04f, 600), seconds - 0.6f, 2.0f);
    return out;
}

// A ghost's breath: slow noise through a throat that opens and closes.
Buffer GhostBreath(uint64_t seed, float formantHz, float seconds, float breathsPerSecond) {
    Noise n(seed);
    Buffer out(Samples(seconds));
    BandPass throat(formantHz, 3), air(formantHz * 3.1f, 2);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        // The max has to come before pow: a negative base with exponent 1.5 gives NaN. At 0.5
        // breaths a second the first second sounds, the next is silent, and 3 s holds two breaths.
        float breath = std::pow(std::max(0.0f, std::sin(kTwoPi * breathsPerSecond * t)), 1.5f);
        float w = n.White();
        out[i] = (throat(w) + 0.5f * air(w)) * breath;
    }
    // Rates such as 0.7 for 3 s end partway into a breath, so the tail needs the fade.
    Fade(out, 0.05f, 0.2f);
    return out;
}

// Works like GhostWhisper, with pitch scaling both formants and a chosen syllable rate. The seed
// also shifts the phase of f1's glide, so whispers from different seeds move differently. At pitch
// 0.8, f1 ranges from 160 to 1440 Hz.
Buffer GhostWhisperOf(uint64_t seed, float pitch, float syllablesPerSecond) {
    Noise n(seed);
    const float seconds = 2.0f;
    Buffer out(Samples(seconds));
    BandPass f1(1200 * pitch, 6), f2(2600 * pitch, 8);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        if (i % 64 == 0) {
            f1.Tune(pitch * (1000 + 800 * std::sin(kTwoPi * 0.7f * t + float(seed))), 6);
            f2.Tune(pitch * (2400 + 700 * std::sin(kTwoPi * 1.1f * t + 1.0f)), 8);
        }
        float syllables = std::max(0.0f, std::sin(kTwoPi * syllablesPerSecond * t)) *
                          std::sin(3.14159f * t / seconds);
        float w = n.White();
        out[i] = (f1(w) + 0.7f * f2(w)) * syllables;
    }
    return out;
}

// The strike: a rising wail over a low hit, pitched per kind.
Buffer GhostSting(uint64_t seed, float lowHz, float highHz, float seconds) {
    Noise n(seed);
    Buffer out(Samples(seconds));
    BandPass hiss(4000, 1.2f);
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        // Rises in a straight line and then holds: from 300 to 700 Hz it passes 500 at 0.125 s and
        // stays at 700 from 0.25 s, apart from the vibrato.
        float hz = lowHz + (highHz - lowHz) * std::min(1.0f, t / 0.25f);
        hz *= 1.0f + 0.04f * std::sin(kTwoPi * 7.0f * t);
        phase += hz / float(kRate);
        float v = 0;
        // Partials sit slightly sharp, the seventh at 7.147 times the pitch, for a strained tone.
        // As these factors are not whole numbers, the phase must not be wrapped at 1: that would
        // make a jump.
        for (int k = 1; k <= 7; ++k)
            v += std::sin(kTwoPi * phase * float(k) * (1.0f + 0.003f * float(k))) / float(k);
        float env = std::min(1.0f, t / 0.02f) * std::exp(-2.0f * t);
        out[i] = (v + 0.5f * hiss(n.White())) * env;
    }
    MixAt(out, Thump(n, 150, 0.6f, 8), 0, 1.5f);
    return out;
}

// One beat: the two sounds of a heart, low and felt more than heard.
Buffer Heartbeat() {
    Noise n(120);
    Buffer out = Silence(0.6f);
    Buffer lub = Tone(48, 0.25f, 16);
    MixAt(lub, Thump(n, 120, 0.2f, 20), 0, 0.8f);
    Buffer dub = Tone(62, 0.2f, 22);
    MixAt(dub, Thump(n, 160, 0.15f, 25), 0, 0.6f);
    MixAt(out, lub, 0.0f);
    MixAt(out, dub, 0.28f, 0.7f);
    return out;
}

// Props' loops: each repeats, heard from where the prop stands.
Buffer TapDrip() {
    Noise n(130);
    const float seconds = 7.0f;
    // The prop loops render seconds + kLoopFade, and seconds must match the loop length in
    // AddEffectRecipes. FoldLoop in main takes the excess as the tail it fades over the start.
    Buffer out = Silence(seconds + kLoopFade);
    float t = 0.3f;
    while (t < seconds + kLoopFade - 0.3f) {
        // A drop: a bubble's pitch rises as it closes.
        Buffer d(Samples(0.12f));
        float f0 = n.Uniform(900, 1400), phase = 0;
        for (size_t i = 0; i < d.size(); ++i) {
            float tt = TimeOf(i);
            phase += f0 * (1.0f + 3.0f * tt) / float(kRate);
            d[i] = std::sin(kTwoPi * phase) * std::exp(-45 * tt);
        }
        MixAt(out, d, t, n.Uniform(0.6f, 1.0f));
        t += n.Uniform(0.7f, 1.3f);
    }
    return out;
}

Buffer ClockTick() {
    Noise n(131);
    const float seconds = 4.0f;
    Buffer out = Silence(seconds + kLoopFade);
    // Eight beats fill the 4 s loop. An even count matters: the ninth would be a tick again, like
    // the first, so the alternation survives the fold.
    for (int k = 0; float(k) * 0.5f < seconds + kLoopFade - 0.2f; ++k)  // tick and tock
        MixAt(out, Strike(n, IronModes(k % 2 ? 2.6f : 3.0f), 0.08f, 0.001f, 5000),
              0.5f * float(k) + 0.05f, k % 2 ? 0.7f : 1.0f);
    return out;
}

Buffer BoilerHum() {
    Noise n(132);
    const float seconds = 6.0f;
    Buffer out(Samples(seconds + kLoopFade));
    LowPass roar1(300), roar2(300);
    Wander flicker(133, 2);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        // 50, 100, 150 and 250 Hz make whole cycles in 6 s, so the hum is in phase with itself at
        // the fold.
        float hum = std::sin(kTwoPi * 50 * t) + 0.5f * std::sin(kTwoPi * 100 * t) +
                    0.3f * std::sin(kTwoPi * 150 * t + 1) + 0.15f * std::sin(kTwoPi * 250 * t);
        float flame = roar2(roar1(n.White())) * 8 * (0.8f + 0.2f * flicker());
        out[i] = 0.4f * hum + flame;
    }
    return out;
}

Buffer ShutterCreak() {
    Noise n(134);
    const float seconds = 11.0f;
    Buffer out = Silence(seconds + kLoopFade);
    // Events sit between 1.0 and 7.8 s, so the loop point at 11 s falls in silence. Each knock
    // starts as its creak ends: 1.0 + 1.3 = 2.3 and 6.5 + 0.9 = 7.4.
    MixAt(out, Friction(n, 1.3f, 30, 540), 1.0f, 1.0f);
    MixAt(out, Strike(n, WoodModes(0.9f), 0.4f, 0.01f, 1100), 2.3f, 0.9f);  // it knocks the frame
    MixAt(out, Friction(n, 0.9f, 36, 610), 6.5f, 0.7f);
    MixAt(out, Strike(n, WoodModes(0.95f), 0.4f, 0.01f, 1100), 7.4f, 0.6f);
    return out;
}

Buffer MusicBox() {
    const float seconds = 9.6f;
    Buffer out = Silence(seconds + kLoopFade);
    // A slow tune in A minor; the comb's tines ring with inharmonic partials.
    const float notes[] = {880, 1046.5f, 1318.5f, 1174.7f, 1046.5f, 987.8f, 880,    659.3f,
                           880, 1046.5f, 987.8f,  830.6f,  880,     0,      659.3f, 0};
    float t = 0.1f;
    // Sixteen slots of 0.6 s make 9.6 s, the loop length, so the second pass of the tune starts in
    // step with the fold and the tail follows the same notes as the opening.
    for (int rep = 0; t < seconds + kLoopFade; ++rep)
        for (float hz : notes) {
            // A 0 in the list is a rest: nothing is mixed, yet t still moves on. The same test
            // drops notes that would start in the last 0.1 s.
            if (hz > 0 && t < seconds + kLoopFade - 0.1f) {
                Buffer tine = Tone(hz, 1.2f, 4.5f);
                MixAt(tine, Tone(hz * 2.76f, 0.6f, 9), 0, 0.25f);
                MixAt(tine, Tone(hz * 5.4f, 0.2f, 20), 0, 0.1f);
                MixAt(out, tine, t, 0.6f);
            }
            t += 0.6f;
        }
    out.resize(Samples(seconds + kLoopFade));
    return out;
}

}  // namespace

void AddEffectRecipes(std::vector<Recipe>& r) {
    auto one = [&](const char* name, std::function<Buffer()> f) {
        r.push_back({name, std::move(f)});
    };
    one("knock", Knock);
    one("creak", CreakSound);
    one("key_pickup", KeyPickup);
    one("chest", Chest);
    one("eye_take", EyeTake);
    one("drawer", Drawer);
    one("cabinet", Cabinet);
    one("brick_hit", BrickHit);
    one("wood_hit", WoodHit);
    one("lever", Lever);
    one("statue_rumble", StatueRumble);
    one("ghost_whisper", GhostWhisper);
    one("ghost_scream", GhostScream);
    one("footsteps", Footsteps);
    // Kind::Ambience makes main treat the drone as a loop and skip Declick, which would disturb
    // the seam. No loop length is given, since the clip already closes on itself.
    r.push_back({"drone", Drone, Kind::Ambience});

    one("door_wood_open", DoorWoodOpen);
    one("door_iron_open", DoorIronOpen);
    one("door_heavy_open", DoorHeavyOpen);
    one("door_locked", DoorLocked);
    one("chest_wood_open", [] { return HingeCreak(140, 1.2f, 34, 520); });
    one("chest_iron_open", ChestIronOpen);
    one("drawer_open", DrawerOpen);
    one("lever_wood", LeverWood);
    one("wall_brick_break", [] { return WallBreak(141, StoneModes(1.3f), 2600, 18); });
    one("wall_wood_break", [] { return WallBreak(142, WoodModes(0.7f), 1800, 10); });
    one("wall_plaster_break", [] { return WallBreak(143, StoneModes(2.0f), 4200, 26); });
    one("pickup_book", PickupBook);
    one("pickup_eye", PickupEye);
    one("pickup_tool", PickupTool);
    one("dog_growl", DogGrowl);
    one("dog_eat", DogEat);
    one("statue_grind", StatueGrind);
    // Ghost kinds: the drifting one sighs low, the gliding one hisses high,
    // the one that comes towards you pants fast.
    one("ghost_drift_breath", [] { return GhostBreath(150, 380, 3.0f, 0.5f); });
    one("ghost_drift_whisper", [] { return GhostWhisperOf(151, 0.8f, 2.0f); });
    one("ghost_drift_sting", [] { return GhostSting(152, 300, 700, 1.4f); });
    one("ghost_glide_breath", [] { return GhostBreath(153, 900, 3.0f, 0.7f); });
    one("ghost_glide_whisper", [] { return GhostWhisperOf(154, 1.3f, 3.1f); });
    one("ghost_glide_sting", [] { return GhostSting(155, 700, 1500, 1.2f); });
    one("ghost_towards_breath", [] { return GhostBreath(156, 600, 2.0f, 1.6f); });
    one("ghost_towards_whisper", [] { return GhostWhisperOf(157, 1.0f, 4.2f); });
    one("ghost_towards_sting", [] { return GhostSting(158, 450, 1100, 1.0f); });
    one("heartbeat", Heartbeat);
    // The last number is the loop length and equals seconds in the generator. A loop length above
    // 0 also makes main skip Declick, though these are Kind::Effect and levelled to its -20 LUFS.
    r.push_back({"prop_tap_drip", TapDrip, Kind::Effect, 7.0f});
    r.push_back({"prop_clock_tick", ClockTick, Kind::Effect, 4.0f});
    r.push_back({"prop_boiler", BoilerHum, Kind::Effect, 6.0f});
    r.push_back({"prop_shutter", ShutterCreak, Kind::Effect, 11.0f});
    r.push_back({"prop_music_box", MusicBox, Kind::Effect, 9.6f});
}

}  // namespace soundgen
