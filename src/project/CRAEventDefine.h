#pragma once
// The project's event definitions: named events with their member names and
// display colours.

#include "project/CRAObject.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace lumo {

class ArchiveReader;

class CRAEventDefine : public CRAObject {
public:
    int32_t recordVersion = 102;
    std::string name;
    int32_t word = 0;
    std::set<std::string> members;
    uint32_t colour = 0xFFFFFF;
    bool option = false;

    void Read(ArchiveReader& ar);
};

// The event control record: the definitions and a display word.
class CRAEventCtrl {
public:
    int32_t recordVersion = 102;
    std::vector<std::unique_ptr<CRAEventDefine>> events;
    int32_t displayWord = 60;

    void Reset();
    // The current form (project files from version 189).
    void Read(ArchiveReader& ar);
};

}  // namespace lumo
