#pragma once
// A project for the record test: sources a.c (main), b.c (helper) and the
// object-oriented C.java (run); module tree root > tree > leaf and module
// list core, extra; steps of every kind the conditions look at; and the
// relations of the object attribute conditions:
//   main:   listed by core, entry function of extra; callees {helper};
//           names {"alpha"}; function kind 4
//   helper: listed by leaf
//   run:    no module
//   mainIn: entry role core, pass kind 1; mainOut: exit role main,
//           third role helper; helperIn: extra text 1 "beta"

#include "project/CRAProject.h"

namespace lumo {
class CRAFuncProp;
class CRAModuleProp;
class CRASourceProp;
class CRAStepSimple;
}

namespace lumo::test {

struct RecordTestModel {
    RecordTestModel();

    CRAProject project;
    CRASourceProp* a = nullptr;
    CRASourceProp* b = nullptr;
    CRASourceProp* java = nullptr;
    CRAFuncProp* main = nullptr;
    CRAFuncProp* helper = nullptr;
    CRAFuncProp* run = nullptr;
    CRAStepSimple* mainIn = nullptr;     // 0x0020
    CRAStepSimple* mainIf = nullptr;     // 0x0011
    CRAStepSimple* mainOut = nullptr;    // 0x0040
    CRAStepSimple* mainEvent = nullptr;  // 0x1000
    CRAStepSimple* mainKernel = nullptr; // 0x0080
    CRAStepSimple* mainDecisionIf = nullptr;   // 0x0019, decision type 2
    CRAStepSimple* mainDecisionOther = nullptr;  // 0x0019, decision type 3
    CRAStepSimple* helperIn = nullptr;   // 0x0020
    CRAStepSimple* runIn = nullptr;      // 0x0020 in an object-oriented source
    CRAStepSimple* runIf = nullptr;      // 0x0011 in an object-oriented source
    CRAModuleProp* tree = nullptr;
    CRAModuleProp* leaf = nullptr;
    CRAModuleProp* core = nullptr;
    CRAModuleProp* extra = nullptr;
};

}  // namespace lumo::test
