#pragma once
// The save operations that the fault tests break one disk step at a time, shared
// by the fault program (which fails a step with an error in its own process) and
// save_loop (which runs one of them and is killed at a step, as by kill -9).
#include "save/save_disk.hpp"
#include "save/save_game.hpp"
#include "save/save_list.hpp"

#include <string>

namespace saveSteps {

// Every run starts from two saves written whole: "one" and "two", marker 1.
// A write makes "one" marker 2; a creation adds "three"; a deletion removes "two";
// a start loads the list, settling what an interrupted operation left.
enum class Operation { write, create, remove, start };

inline const char* nameOf(Operation operation)
{
    switch (operation) {
    case Operation::write: return "write";
    case Operation::create: return "create";
    case Operation::remove: return "delete";
    case Operation::start: return "start";
    }
    return "";
}

inline bool operationNamed(const std::string& name, Operation& operation)
{
    for (Operation candidate : {Operation::write, Operation::create, Operation::remove, Operation::start})
        if (name == nameOf(candidate)) {
            operation = candidate;
            return true;
        }
    return false;
}

inline void markSave(SaveGame& save, int marker)
{
    save.setNumber(marker, "marker");
    save.setText("stamp", std::to_string(marker));
}

// In the current folder (a fresh game folder): the two saves the runs start from.
inline void prepareSaves()
{
    resetSaveList();
    for (const char* name : {"one", "two"}) {
        SaveGame save(name, false);
        markSave(save, 1);
        save.write();
    }
    resetSaveList();
}

// Runs the operation as a fresh start of the game would, with the disk watched
// from its first step on: step failAt fails with the fault (0: none fails).
inline void runOperation(Operation operation, long failAt, SaveDisk::Fault fault)
{
    resetSaveList();
    if (operation == Operation::start) {
        SaveDisk::watch(failAt, fault);
        saveList();
        SaveDisk::stopWatching();
        return;
    }
    saveList();
    if (operation == Operation::write) {
        SaveGame save("one", true);
        markSave(save, 2);
        currentSave = &save;
        SaveDisk::watch(failAt, fault);
        save.write();
        SaveDisk::stopWatching();
        currentSave = nullptr;
    } else if (operation == Operation::create) {
        SaveDisk::watch(failAt, fault);
        SaveGame created("three", false);
        SaveDisk::stopWatching();
    } else {
        SaveDisk::watch(failAt, fault);
        deleteSave("two");
        SaveDisk::stopWatching();
    }
}

}  // namespace saveSteps
