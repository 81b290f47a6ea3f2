#pragma once

#include <string>

// Makes a folder refuse writes for the life of the object, as an installed program's folder
// does: its permission bits for a user, a read-only bind mount over it for root (whom
// permission bits do not stop). Ok() is false, with Why() saying so, when neither works here.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::string& folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool Ok() const { return why_.empty(); }
    const std::string& Why() const { return why_; }

private:
    std::string folder_;
    bool mounted_ = false;
    bool chmodded_ = false;
    std::string why_;
};
