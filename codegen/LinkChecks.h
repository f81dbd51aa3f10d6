#pragma once
// The child lists of the generated files name each linked element by its identifier, which the
// element-ID header defines once for every element of a collection. Before any file is written,
// every linked element must stand in its collection, and no element twice.

class CGenContext;

// Reports, naming the element, every element listed more than once in its collection, every
// link to an element missing from its collection, and a stand event whose element does not
// exist; false when any.
bool CheckLinkedElements(const CGenContext& context);
