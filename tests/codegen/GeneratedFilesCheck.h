#pragma once
// Reads a folder of generated files as an engine reads them and names every place where they
// disagree with themselves: an identifier group and its count macro, a sum macro and its parts,
// a table's rows and its dimension or count, a row and the element whose identifier stands at
// its place in the group, a child count and the list it counts.

#include <QString>
#include <QStringList>

// Empty when the files agree; one line per disagreement otherwise.
QStringList GeneratedFileFaults(const QString& folder);
