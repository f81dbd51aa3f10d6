/*
 * Resets and tears down element images and runs the recursive walks over a scene tree: hit testing
 * from the top layer down, marking the selected tracker, following a (type, name) path down from a
 * root, building such a path back up through the parents, and collecting every image of one type
 * and name. A path is a flat list of alternating type and name, root first, so FindByPath on the
 * root finds the image GetImagePath started from, unless an earlier sibling shares its type and
 * name.
 */
#include "ui/preview/ElementImage.h"

CElementImage::~CElementImage() { Destroy(); }

void CElementImage::InitElementFields()
{
    m_x = m_y = m_width = m_height = 0;
    m_name.clear();
    m_type.clear();
    m_tracker.reset();
    m_rect = CTrackRect();
    m_props = ELEMENT_PROPS();
}

void CElementImage::Destroy()
{
    CKitImage::Destroy();
    // The kit frees the picture and the layers; the tracker is this class's own member, so it is
    // released here as well.
    m_tracker.reset();
}

CElementImage* HitTestScene(CElementImage* image, QPoint point)
{
    if (image == nullptr)
        return nullptr;
    // Last layer first, because later layers are painted over earlier ones; a hit in a child wins
    // over its parent's own frame.
    for (int i = image->GetNumLayers() - 1; i >= 0; --i) {
        if (CElementImage* hit = HitTestScene(image->GetElementLayer(i), point))
            return hit;
    }
    if (image->m_tracker && image->m_tracker->HitTest(point) != CRectTracker::hitNothing)
        return image;
    return nullptr;
}

void SetTrackerStyles(CElementImage* scene, const CElementImage* selected)
{
    if (scene == nullptr || selected == nullptr)
        return;
    // An image without a tracker is skipped, but its layers are still walked.
    if (scene->m_tracker) {
        if (scene == selected)
            scene->m_tracker->m_style |= kTrackerSelectedStyles;
        else
            scene->m_tracker->m_style &= ~kTrackerClearedStyles;
    }
    for (int i = 0; i < scene->GetNumLayers(); ++i)
        SetTrackerStyles(scene->GetElementLayer(i), selected);
}

CElementImage* FindByPath(CElementImage* root, const QStringList& path)
{
    if (root == nullptr || path.size() < 2 || path[0] != root->m_type || path[1] != root->m_name)
        return nullptr;
    CElementImage* current = root;
    // The loop runs only over whole pairs. For example, [page, Main, container, Box, text, Title]
    // descends twice, at indexes 2 and 4.
    for (qsizetype pair = 2; pair + 1 < path.size(); pair += 2) {
        CElementImage* next = nullptr;
        // Among siblings sharing a type and name, the first one is taken.
        for (int i = 0; i < current->GetNumLayers() && next == nullptr; ++i) {
            CElementImage* layer = current->GetElementLayer(i);
            if (layer->m_type == path[pair] && layer->m_name == path[pair + 1])
                next = layer;
        }
        if (next == nullptr)
            return nullptr;
        current = next;
    }
    return current;
}

QStringList GetImagePath(const CElementImage* image)
{
    QStringList path;
    int depth = 0;
    for (const CElementImage* at = image; at != nullptr; at = at->GetElementParent()) {
        // The count includes the image itself, so the 400th image of a chain ends the walk with an
        // empty list.
        if (++depth >= kMaxScenePathImages)
            return QStringList();
        // Name before type, both prepended, so each pair reads (type, name) and the root's pair
        // comes first.
        path.prepend(at->m_name);
        path.prepend(at->m_type);
    }
    return path;
}

void CollectMatching(CElementImage* image, const QString& type, const QString& name, QList<CElementImage*>& found)
{
    if (image == nullptr)
        return;
    if (image->m_type == type && image->m_name == name)
        found << image;
    for (int i = 0; i < image->GetNumLayers(); ++i)
        CollectMatching(image->GetElementLayer(i), type, name, found);
}
