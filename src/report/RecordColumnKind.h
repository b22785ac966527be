#pragma once
// The column kinds of the record lists: which field of a record a column
// shows. The numbers are stored in the host's settings (record list columns).

namespace lumo {

enum RecordColumnKind : int {
    kColRowNumber = 0,
    kColSourceFile = 1,
    kColFunction = 2,
    kColStep = 3,
    kColData = 4,
    kColDataText = 5,
    kColTime = 6,
    kColTimeDifference = 7,
    kColModule = 8,
    kColModulePath = 9,
    kColMark = 10,
    kColInput1 = 27,  // flag entry 11
    kColInput2 = 28,
    kColInput3 = 29,
    kColInput4 = 30,  // flag entry 8
    kColAnalog1 = 31,
    kColAnalog2 = 32,
    kColFunctionLists = 43,
    kColStepText1 = 50,
    kColCurrentEvent = 51,
    kColEventName = 52,
    kColMarkType = 62,
    kColFunctionOwner = 63,
    kColFunctionRelations = 64,
    kColEntryRole = 65,
    kColExitRole = 66,
    kColThirdRole = 67,
    kColFourthRole = 68,
    kColCore = 77,
    kColStepText2 = 78,
    kColSourceFolder = 85,
};

}  // namespace lumo
