#pragma once
#include <string>

// Why a name that the operator typed cannot name an element (its file would leave the configuration folder
// or could not be made); empty when it can. Names the system gives itself are not refused: they are made
// safe on their way to the file system (NameToFileName).
std::string RefusedElementNameReason(const std::string& name);
