// Window tests fail on any warning of the toolkit: a warning means something did not happen
// (a connection, a font, a file). A test that provokes one on purpose says so first.
#pragma once
#include <QString>

namespace marevisk::testing {

// Lets warnings that start with `start` pass for the rest of the current test.
void ExpectQtWarning(const QString& start);

}  // namespace marevisk::testing
