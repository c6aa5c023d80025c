// The one place where the plain code's failure codes become sentences a person reads.
#pragma once
#include <QString>
#include <cstdint>

#include "core/io/failure.h"
#include "core/project/project_problem.h"

namespace marevisk {

struct OpenedProject;

// A sentence (translatable) saying what went wrong; the system's own text for kSystem. A refused
// block of memory names its size and the limit.
QString ErrorWords(const Failure& failure);

// A sentence (translatable) saying why a picture that was shown in part has rows missing:
// kCutOff (the file ends early) or kDamaged (rows would not decode).
QString DamageWords(ErrorCode damage);

// An amount of memory as people read it: "512 MB", "12.5 GB" (powers of 1024).
QString MemoryAmountWords(std::uint64_t bytes);

// A sentence (translatable) saying why a project file was not read.
QString ProjectWords(ProjectProblem problem);
// Why an opened project cannot be used: its problem, or why its background picture failed.
QString ProjectWords(const OpenedProject& opened);

}  // namespace marevisk
