#pragma once
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// A new empty folder under $TMPDIR (else /tmp) for one test, removed with
// everything in it when the test ends, so that tests running side by side
// never meet in one file. `path()` ends in a slash; it is empty when the
// folder could not be made.
class ScratchFolder {
  public:
    ScratchFolder() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/velk-resource-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern + "/";
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};
