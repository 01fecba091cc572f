// The program's string table (ids 101 to 114): About and update texts, the
// program's name and the two era labels.
#pragma once

#include <QString>

// An empty string for an id the table does not hold.
QString LoadZvString(int id);
