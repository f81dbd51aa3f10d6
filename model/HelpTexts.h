#pragma once
// Help texts of the property grid: one table per element type, indexed by grid row.

#include <QString>

// The help text of grid row row (the first property row is 1) for type; "" outside the
// type's table and for a type without one.
QString GetHelpText(const QString& type, int row);
