#pragma once
// Registration of the tasks a report names: every task gets an event
// definition of the project (with a colour) and, when the analysis fills a
// task table, an index in it. One process-wide lock covers the whole
// registration, so the analyses of both reports never interleave theirs.

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace lumo {

class CRAEventDefine;
class CRAProject;
class CRoutedProcData;

inline constexpr uint32_t kUnknownThreadId = 0xFFFFFFFF;

class TaskRegistrar {
public:
    // formatType: the report's; format 2 keys tasks by ids and keeps the
    // names the records give.
    TaskRegistrar(CRAProject& project, CRoutedProcData* taskTable, int formatType);

    // The task index of (thread id, process id, name), or -1 without a task
    // table or for thread id -1. With definitions set, the event definition
    // of the thread id is found or created (and may lend the task its name).
    int32_t Register(uint32_t threadId, uint32_t processId, const std::string& name, bool definitions = true);

    // The context number of a task index; -1 for no task.
    int32_t ContextNumber(int32_t task) const;
    CRoutedProcData* TaskTable() const { return m_taskTable; }
    uint64_t Registrations() const { return m_registrations; }

    static std::mutex& GlobalLock();

private:
    CRAEventDefine* Definition(uint32_t number) const;
    void GiveColour(CRAEventDefine& definition);

    CRAProject& m_project;
    CRoutedProcData* m_taskTable;
    int m_formatType;
    std::unordered_map<uint32_t, CRAEventDefine*> m_definitions;
    uint64_t m_registrations = 0;
};

}  // namespace lumo
