#pragma once
// The child lists of the generated files name each linked element by its identifier, which the
// element-ID header defines once for every element of a collection. Before any file is written,
// every linked element must stand in its collection, once, under a parent that can hold it, and
// no element may hold itself.

#include "codegen/GeneratedNames.h"

#include <vector>

class CGenContext;

// Reports, naming the element, every element listed more than once in its collection, every
// link of a collection or a parent to no element or to an element it cannot hold, every link
// to one missing from its collection, every container or timer action linked inside itself,
// and every element a stand event or set action names that is missing from its collection (a
// stand event's element must also be among the header's identifiers); false when any. The
// faults of what a stand event or set action names are noted for the writers.
bool CheckLinkedElements(const CGenContext& context, const std::vector<CGeneratedIdentifier>& headerIdentifiers);
