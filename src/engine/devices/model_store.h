#pragma once
// The models the scene's objects show, each file read once and shared; a
// file that cannot be read is warned about once and shows nothing.

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/devices/model_data.h"

namespace gloam {

class World;

class ModelStore {
public:
    // The content folder the files are named in (the scene loader's).
    void SetContentDir(std::string dir) { contentDir_ = std::move(dir); }
    const std::string& ContentDir() const;
    // The model of `file` ("models/<name>.glb"); null, with one warning per file,
    // when it cannot be read.
    std::shared_ptr<const ModelData> Get(World& world, const std::string& file);
    // Forgets the models no object holds any more (after a scene change).
    void Trim();
    size_t Count() const { return models_.size(); }

private:
    std::string contentDir_;
    std::map<std::string, std::shared_ptr<const ModelData>, std::less<>> models_;
    std::set<std::string, std::less<>> failed_;
};

// Reads the model of `file` inside `contentDir`: the path's form, links out of
// the folder, the file itself. False with the reason.
bool LoadContentModel(const std::string& contentDir, const std::string& file, ModelData& out,
                      std::string& why);

}  // namespace gloam
