// The one place where the plain code's failure codes become sentences a person reads.
#pragma once
#include <QString>

#include "core/io/failure.h"

namespace marevisk {

// A sentence (translatable) saying what went wrong; the system's own text for kSystem.
QString ErrorWords(const Failure& failure);

}  // namespace marevisk
