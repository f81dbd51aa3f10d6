#pragma once
// hmi_element_id.h: the enumeration of every element identifier, then the settings and count
// macros of the project.

#include "codegen/GenContext.h"
#include "codegen/ElementQueries.h"
#include "codegen/GeneratedNames.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class CElementIdWriter
{
public:
    explicit CElementIdWriter(const CGenContext& context) : m_context(context) {}
    // Appends the header's body to out; false when the project has a problem (reported).
    bool WriteElementIdHeader(QString& out);
    // What the last WriteElementIdHeader defined: every enumerator and macro.
    const std::vector<CGeneratedIdentifier>& GetIdentifiers() const { return m_identifiers; }
    // The number of enumerators before "HMI_NB_ELEMENTS", which is that number.
    uint32_t GetElementCount() const { return m_counter; }

    // Settings the header reads from the project.
    QString GetPixelFormatMacro() const;
    // 0 when no page names the layer, else the largest absolute priority of its pages plus 1.
    bool GetLayerHighestPriority(const QString& layer, uint32_t& out) const;
    bool IsTextUnicodeEnabled() const;
    int GetFramesPerSecond() const;

    static QString FormatIdComment(uint32_t n);

private:
    // The number of entries of each group of the enumeration, by kind where groups have kinds.
    struct CIdCounts
    {
        std::array<int64_t, 17> groups{}; // D1 to D11, then S1 to S6
        std::array<int64_t, STAND_EVENT_KIND_COUNT> standEvents{};
        std::array<int64_t, 3> timerActions{};
        std::array<int64_t, 13> setActions{};
        int64_t customEvents = 0;
        int64_t actionGroups = 0;
        int64_t maxTextLength = 0;
    };

    void WriteEnumeration(QString& out, CIdCounts& counts);
    void WriteSettings(QString& out, const CIdCounts& counts);
    void WriteLayerSettings(QString& out);
    // The group comment line, then every name with each suffix in turn, one entry a line.
    int64_t WriteGroup(QString& out, const QString& comment, bool columnZero, const QString& type,
                       const QStringList& names, const QStringList& suffixes, bool suffixLines);
    void WriteEntry(QString& out, const QString& type, const QString& name, const QString& suffix);
    void WriteDefine(QString& out, const QString& name, const QString& value);

    const CGenContext& m_context;
    uint32_t m_counter = 0;
    std::vector<CGeneratedIdentifier> m_identifiers;
};

// The filters of the static or dynamic fills: one identifier group each, counted by its count
// macro, and one row each in the fill tables, in the same order, whatever their fill mode.
QStringList FillGroupFilters(bool dynamic);

// Refuses, with a message naming both, two elements (or an element and a fixed name of the
// generator) whose generated identifiers are the same once upper-cased.
bool CheckIdentifierClashes(const CGenContext& context);
// The same over the identifiers of an element-ID header already written in this run.
bool CheckIdentifierClashes(const CGenContext& context, const std::vector<CGeneratedIdentifier>& headerIdentifiers);
