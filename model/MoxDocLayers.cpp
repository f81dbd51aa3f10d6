// The six LCD layers: their sizes and switches, and what a switch does to the pages on them.

#include "model/MoxDoc.h"
#include "model/SchemaNames.h"

#include "model/PropertyErrors.h"
#include "model/ValueRules.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <array>

namespace {

// The order matters: an index here builds the layer's property keys, and enabled layers are always
// listed in this order, which is the order that pages' stored layer positions count in.
constexpr std::array<const char*, 6> kLayerNames = {"layer1", "layer2", "layer3", "layer4", "layer5", "layer6"};

const QString kProj = QStringLiteral("proj");

// Builds a project property key from a layer index and a suffix, e.g. index 2 with "_en" gives
// "layer3_en". The index must lie in 0..5, because operator[] does not check it.
QString LayerKey(int index, const char* suffix)
{
    return QLatin1String(kLayerNames[static_cast<size_t>(index)]) + QLatin1String(suffix);
}

} // namespace

// Only the exact text "true" counts as on here, unlike EnabledLayersWith, which counts anything
// but "false". An unknown name such as "foo" reads layer1's sizes, but it is on only when
// layer1_en is "true", since the name itself is not "layer1".
bool CMoxDoc::GetLayerInfo(const QString& layer, uint32_t& width, uint32_t& height)
{
    width = 0;
    height = 0;
    int index = 0; // an unknown name reads layer1's settings
    for (size_t i = 0; i < kLayerNames.size(); ++i) {
        if (layer == QLatin1String(kLayerNames[i]))
            index = static_cast<int>(i);
    }
    if (!EntityExists(kProj, kProj))
        return false;
    // A negative size is not a size: it reads as 0 rather than as a huge unsigned one.
    auto size = [&](const char* suffix) {
        return static_cast<uint32_t>(
            std::max<int32_t>(0, Wtoi(GetElementValue(kProj, kProj, LayerKey(index, suffix)))));
    };
    width = size("_width");
    height = size("_height");
    // layer1 is always shown, whatever its switch says.
    return GetElementValue(kProj, kProj, LayerKey(index, "_en")) == QLatin1String("true")
        || layer == QLatin1String(kLayerNames[0]);
}

// Uses the stored switches, except that switchKey reads as switchValue, so a caller can see the
// list a switch would give before it is written. An empty switchKey matches no key. With layer3
// off, the list is layer1, layer2, layer4, layer5, layer6.
QStringList CMoxDoc::EnabledLayersWith(const QString& switchKey, const QString& switchValue)
{
    QStringList layers;
    // Only an explicit "false" switches a layer off for the pages' choice of layer.
    for (int i = 0; i < static_cast<int>(kLayerNames.size()); ++i) {
        const QString key = LayerKey(i, "_en");
        const QString value = key == switchKey ? switchValue : GetElementValue(kProj, kProj, key);
        if (value != QLatin1String("false"))
            layers << QLatin1String(kLayerNames[static_cast<size_t>(i)]);
    }
    return layers;
}

bool CMoxDoc::GetEnabledLayers(QStringList& layers)
{
    if (!EntityExists(kProj, kProj))
        return false;
    layers << EnabledLayersWith(QString(), QString());
    return true;
}

// Fills plan with the pages that the switch would leave on no layer (stranded), and with the pages
// whose stored position must change (moved, with the new position as text). The plan is appended
// to, not cleared. Returns false, with nothing planned, for anything but a layer switch of the
// project.
bool CMoxDoc::PlanLayerSwitch(const QString& type, const QString& key, const QString& value, CLayerSwitchPlan& plan)
{
    bool isSwitch = false;
    for (int i = 0; i < static_cast<int>(kLayerNames.size()); ++i)
        isSwitch = isSwitch || key == LayerKey(i, "_en");
    if (type != kProj || !isSwitch || !EntityExists(kProj, kProj))
        return false;
    const QStringList before = EnabledLayersWith(QString(), QString());
    const QStringList after = EnabledLayersWith(key, value);
    const QString page = QStringLiteral("page");
    const QString layer = QStringLiteral("layer");
    QStringList pages;
    GetEntityNames(page, pages);
    for (const QString& name : pages) {
        const qsizetype position = StoredChoicePosition(GetElementValue(page, name, layer), before);
        if (position < 0)
            continue;
        // E.g. before the switch the enabled layers are layer1, layer2, layer3, and a page's layer
        // reads as position 2. Switching layer2 off moves the page to "1"; switching layer3 off
        // strands it.
        const qsizetype moved = after.indexOf(before[position]);
        if (moved < 0)
            plan.stranded << name;
        else if (moved != position)
            plan.moved.append({name, FormatInt(moved)});
    }
    return true;
}

// Pages come from the children of the pages collection. The layer is read through the value
// mapping, so a choice row yields a layer name, not its stored position.
bool CMoxDoc::GetPageLayers(QStringList& layers)
{
    const QString pages = QStringLiteral("pages");
    QStringList names;
    GetRelationChildren(pages, pages, names);
    for (const QString& page : names)
        layers << GetElementProperty(QStringLiteral("page"), page, QStringLiteral("layer"), kValue);
    return true;
}

// Keeps, in layer order, the enabled layers that some page stands on. Returns false only when the
// project entity is missing.
bool CMoxDoc::GetUsedLayers(QStringList& layers)
{
    QStringList enabled;
    QStringList pageLayers;
    if (!GetEnabledLayers(enabled) || !GetPageLayers(pageLayers))
        return false;
    for (const QString& layer : enabled) {
        if (pageLayers.contains(layer))
            layers << layer;
    }
    return true;
}

// A layer cannot be switched off under a page: the page would then stand on no layer.
int CMoxDoc::CheckLayerSwitch(const QString& type, const QString& key, const QString& value, CLayerSwitchPlan& plan)
{
    // A key that is not a layer switch, or a switch that strands no page, passes; either way the
    // plan is left filled for the caller.
    if (!PlanLayerSwitch(type, key, value, plan) || plan.stranded.isEmpty())
        return PROP_ERR_NONE;
    const QString pages =
        plan.stranded.size() == 1 ? QStringLiteral("page %1 stands") : QStringLiteral("pages %1 stand");
    // key.mid(5, 1) takes the digit from a key such as "layer3_en", giving e.g. "Layer 3 cannot be
    // switched off: pages a, b stand on it!".
    m_errorName = QStringLiteral("Layer %1 cannot be switched off: %2 on it!")
                      .arg(key.mid(5, 1), pages.arg(plan.stranded.join(QStringLiteral(", "))));
    return PROP_ERR_VALUE_RULE;
}
