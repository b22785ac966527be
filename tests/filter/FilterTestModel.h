#pragma once
// The project the filter tests resolve references against: sources a.c
// (key 0x80000010, main with steps 1 and 2) and b.c (key 0x80000020, helper
// with step 1), the module tree root > tree > leaf and the module list
// core, extra.

#include "project/CRAProject.h"

#include <memory>

namespace lumo {
class CRAFuncProp;
class CRAModuleProp;
class CRASourceProp;
class CRAStepSimple;
}


namespace lumo::test {

struct FilterTestModel {
    FilterTestModel();

    CRAProject project;
    CRASourceProp* a = nullptr;
    CRASourceProp* b = nullptr;
    CRAFuncProp* main = nullptr;
    CRAFuncProp* helper = nullptr;
    CRAStepSimple* mainStep1 = nullptr;
    CRAModuleProp* tree = nullptr;
    CRAModuleProp* leaf = nullptr;
    CRAModuleProp* core = nullptr;
    CRAModuleProp* extra = nullptr;
};

}  // namespace lumo::test
