/*
 * Hands out shared, read-only model data by file name. Get tries the loaded models, then the names
 * that failed, and only then the disk, so a bad name is read and warned about once until Trim
 * clears the failures.
 */
#include "engine/devices/model_store.h"

#include "engine/core/world.h"
#include "engine/services/content.h"

namespace gloam {

const std::string& ModelStore::ContentDir() const {
    if (contentDir_.empty()) {
        static const std::string dir = gloam::ContentDir();
        return dir;
    }
    return contentDir_;
}

bool LoadContentModel(const std::string& contentDir, const std::string& file, ModelData& out,
                      std::string& why) {
    // An empty string from either check means the path passed; the name's form is checked before
    // it is joined to the folder.
    why = ModelPathProblem(file);
    if (!why.empty()) return false;
    std::string path = contentDir + "/" + file;
    why = OutsideContent(contentDir, path);
    if (!why.empty()) return false;
    out.file = file;
    return ReadModelFile(path, out, why);
}

std::shared_ptr<const ModelData> ModelStore::Get(World& world, const std::string& file) {
    auto found = models_.find(file);
    if (found != models_.end()) return found->second;
    if (failed_.count(file)) return nullptr;
    auto data = std::make_shared<ModelData>();
    std::string why;
    if (!LoadContentModel(ContentDir(), file, *data, why)) {
        failed_.insert(file);
        world.Warn("MODEL: " + file + ": " + why + "; it is not drawn");
        return nullptr;
    }
    models_.emplace(file, data);
    return data;
}

void ModelStore::Trim() {
    // A use count of 1 means only this map still holds the model.
    for (auto it = models_.begin(); it != models_.end();)
        it = it->second.use_count() == 1 ? models_.erase(it) : std::next(it);
    failed_.clear();
}

}  // namespace gloam
