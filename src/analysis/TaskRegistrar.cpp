/*
 * Registers a report's tasks under one process-wide mutex. The constructor maps the project's
 * event definitions by number. Register finds or creates the thread's definition, colours it and
 * enters the task in the task table. New definitions go into both the map and the project's list,
 * and the project is marked modified.
 */
#include "analysis/TaskRegistrar.h"

#include "analysis/EventColour.h"
#include "platform/TextFormat.h"
#include "project/CRAEventDefine.h"
#include "project/CRAProject.h"
#include "routing/CRoutedProcData.h"

namespace lumo {

std::mutex& TaskRegistrar::GlobalLock()
{
    // A function-local static, so every registrar in the process shares this one mutex.
    static std::mutex lock;
    return lock;
}

TaskRegistrar::TaskRegistrar(CRAProject& project, CRoutedProcData* taskTable, int formatType)
    : m_project(project), m_taskTable(taskTable), m_formatType(formatType)
{
    std::lock_guard guard(GlobalLock());
    // The first definition of a number is the one the project shows.
    for (const auto& definition : project.Events().events)
        m_definitions.emplace(static_cast<uint32_t>(definition->word), definition.get());
}

CRAEventDefine* TaskRegistrar::Definition(uint32_t number) const
{
    auto it = m_definitions.find(number);
    return it != m_definitions.end() ? it->second : nullptr;
}

void TaskRegistrar::GiveColour(CRAEventDefine& definition)
{
    definition.colour = ColourFromHls(m_project.NextEventHue(), kEventLuminance, kEventSaturation);
}

int32_t TaskRegistrar::Register(uint32_t threadId, uint32_t processId, const std::string& name, bool definitions)
{
    if (threadId == kUnknownThreadId)
        return -1;
    std::lock_guard guard(GlobalLock());
    ++m_registrations;
    std::string taskName = name;
    CRAEventDefine* definition = definitions ? Definition(threadId) : nullptr;
    if (definition != nullptr) {
        // Outside format 2, a named definition gives the task its name; otherwise an unnamed
        // definition takes the record's name.
        if (m_formatType != 2 && !definition->name.empty()) {
            taskName = definition->name;
        } else if (definition->name.empty() && !name.empty()) {
            definition->name = name;
            m_project.SetModified(true);
        }
        if (definition->colour == kNoEventColour)
            GiveColour(*definition);
    }
    int32_t index = -1;
    if (m_taskTable != nullptr) {
        // An empty name falls back to the thread id in decimal.
        if (taskName.empty())
            taskName = FormatText("%u", {threadId});
        index = m_taskTable->Register(processId, threadId, taskName, m_formatType == 2);
    }
    // With no definition yet, one is created with the record's name and a new hue. The project's
    // list owns it, and the map keeps a plain pointer.
    if (definitions && definition == nullptr) {
        auto created = std::make_unique<CRAEventDefine>();
        created->word = static_cast<int32_t>(threadId);
        created->name = name;
        GiveColour(*created);
        m_definitions.emplace(threadId, created.get());
        m_project.Events().events.push_back(std::move(created));
        m_project.SetModified(true);
    }
    return index;
}

int32_t TaskRegistrar::ContextNumber(int32_t task) const
{
    if (task < 0 || m_taskTable == nullptr)
        return -1;
    return m_taskTable->Item(task).contextNumber;
}

}  // namespace lumo
