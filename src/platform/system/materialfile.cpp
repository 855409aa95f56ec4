/*
 * Decides which native file a table path opens. Paths that windowspathparts can split go through
 * lookupwindowspath, which tries the path as written, then asks a MaterialFinder for the slide
 * file's folder, and remembers the result by table path. Other paths are just converted to native
 * names. The folder, finder and results are shared under one lock, and findmaterialsbeside must be
 * called for a new slide file to replace them together.
 */
#include "platform/system/materialfile.h"

#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "core/windowspath.h"
#include "platform/text/sjiscodec.h"

namespace {
// Names only: reading a folder of a thousand photos must not look at each.
std::vector<std::string> listfolder(const std::string &folder) {
  std::vector<std::string> names;
  std::error_code error;
  // The error_code forms do not throw on a file system error: an unreadable folder gives an empty
  // list, and an error midway keeps the names read so far.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error))
    names.push_back(it->path().filename().string());
  return names;
}

bool isfolder(const std::string &path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

bool exists(const std::string &file) {
  std::error_code error;
  return std::filesystem::exists(file, error);
}

// The lock covers every other member; the finder belongs to the folder it was made with.
struct Materials {
  std::mutex lock;
  std::string folder; // the slide file's, native; empty for none
  std::unique_ptr<MaterialFinder> finder;
  std::unordered_map<std::string, MaterialLookup> windowspaths; // by table path
};

Materials &materials() {
  static Materials m;
  return m;
}

MaterialLookup lookupwindowspath(const std::string &cp932path,
                                 const std::vector<std::string> &parts) {
  Materials &m = materials();
  // Held through the whole search, so two threads asking for the same path do not search twice.
  const std::lock_guard guard(m.lock);
  if (const auto found = m.windowspaths.find(cp932path); found != m.windowspaths.end())
    return found->second;
  MaterialLookup lookup{MaterialLookup::aswritten, nativename(cp932path)};
  if (!exists(lookup.file)) {
    lookup.found = MaterialLookup::missing;
    if (!m.folder.empty()) {
      // Made on the first path that needs it, so a show whose files are all found as written
      // builds no finder.
      if (!m.finder)
        m.finder = std::make_unique<MaterialFinder>(m.folder, listfolder, isfolder);
      std::vector<std::string> native;
      for (const std::string &part : parts)
        native.push_back(nativename(part));
      if (auto found = m.finder->find(native))
        lookup = {MaterialLookup::elsewhere, *found};
    }
  }
  // Misses are kept as well, so a missing file is not searched for again until findmaterialsbeside
  // clears the results.
  m.windowspaths.emplace(cp932path, lookup);
  return lookup;
}
} // namespace

void findmaterialsbeside(const std::string &slidefile) {
  Materials &m = materials();
  const std::lock_guard guard(m.lock);
  // Made absolute now, so a later change of the current folder does not move the search.
  m.folder = slidefile.empty()
                 ? std::string()
                 : tonative(QFileInfo(fromnative(slidefile)).absoluteDir().absolutePath());
  m.finder.reset();
  m.windowspaths.clear();
}

std::string materialfile(const std::string &cp932path) {
  const auto parts = windowspathparts(cp932path);
  if (!parts)
    return nativename(cp932path);
  const MaterialLookup lookup = lookupwindowspath(cp932path, *parts);
  // A missing file also gets its name as written, so the caller's open fails on that name.
  return lookup.found == MaterialLookup::elsewhere ? lookup.file : nativename(cp932path);
}

MaterialLookup lookupmaterial(const std::string &cp932path) {
  if (const auto parts = windowspathparts(cp932path))
    return lookupwindowspath(cp932path, *parts);
  const std::string file = nativename(cp932path);
  return {exists(file) ? MaterialLookup::aswritten : MaterialLookup::missing, file};
}
