#pragma once
// The state a tree object takes from its children that carry steps: their
// common state, or Mixed when they differ.

#include "project/ProjectIds.h"

namespace lumo {

class CommonCheckState {
public:
    void Add(CheckState state)
    {
        if (!m_any)
            m_state = state;
        else if (m_state != state)
            m_state = CheckState::Mixed;
        m_any = true;
    }
    bool HasAny() const { return m_any; }
    CheckState Result() const { return m_state; }

private:
    bool m_any = false;
    CheckState m_state = CheckState::On;
};

}  // namespace lumo
