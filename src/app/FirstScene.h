#pragma once
// The first scene: the run-long managers and the splash starter, plus the engine services the
// frame loop needs (store, tweens). Maps load from here.
#include <string>

#include "app/CommandLine.h"

namespace Aisles {

struct RunSummary;

class FirstScene {
public:
    bool Open(const Options& options, std::string& error);
    void Close();
    void FillSummary(RunSummary& summary) const;
};

}  // namespace Aisles
