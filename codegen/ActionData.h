#pragma once
// hmi_action_data.dac: events, action groups, timer actions and set actions.

#include "codegen/ActionDataKinds.h"
#include "codegen/GenContext.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// Which collection a writer of the file walks.
enum ACTION_DATA_GROUP
{
    GROUP_TIMER_ACTIONS = 0,
    GROUP_STAND_EVENTS = 1,
    GROUP_CUSTOM_EVENTS = 2,
    GROUP_ACTION_GROUPS = 3
};

class CActionDataWriter
{
public:
    explicit CActionDataWriter(const CGenContext& context) : m_context(context) {}
    // Appends the file's body to out; false when the project has a problem (reported).
    bool WriteActionData(QString& out);

    // Events and action groups.
    bool WriteChildLists(QString& out, int group);
    int CountRelationChildren(const QString& name, const QString& type);
    bool GetStandEventTargets(int kind, QStringList& targets);
    bool WriteStandEventPropTable(QString& out);
    bool WriteRelativeTable(QString& out, int group);
    bool WriteEventResTable(QString& out, int group);
    bool WriteActionTable(QString& out);
    bool WriteEventTable(QString& out);
    bool WriteEventActionTable(QString& out);

    // Timer actions, by TIMER_ACTION_KIND.
    bool WriteTimerActionKind(QString& out, int kind);
    bool WriteTimerStartProps(QString& out, int kind, int& count);
    bool WriteTimerElapseArray(QString& out, int kind, int count);
    bool WriteTimerPropTable(QString& out, int kind);
    bool WriteTimerRelativeTable(QString& out, int kind);
    bool WriteTimerKindTable(QString& out, int kind);
    bool WriteTimerActionTable(QString& out);

    // Set actions, by SET_ACTION_KIND.
    bool WriteSetActionKindTable(QString& out, int kind);
    // 255 or 0: the foreground of a one-bit display from an "r,g,b" colour.
    int MonoColorValue(const QString& colour);
    bool WriteSetActionPropTable(QString& out);
    bool WriteSetActionTable(QString& out);

private:
    // The relation children that have an element identifier: set actions of a kind without
    // a table have none, so no list may name them.
    bool GetIdentifiedChildren(const QString& type, const QString& name, QStringList& children);
    void CollectUnidentifiedSetActions();
    // A relative table: per name its number of children and its child list, or NULL.
    QString FormatRelativeTable(const QString& table, const QStringList& names, const QString& type);
    // Each type is queried once per run; a kind takes its elements from the rows.
    const CElementRows& SetActionRows();  // SetActionQueryKeys()
    const CElementRows& StandEventRows(); // name, event, execute_elem
    // The names of the stand events of kind, in collection order, and their elements.
    void SelectStandEvents(int kind, QStringList* names, QStringList* elements);

    const CGenContext& m_context;
    QSet<QString> m_unidentifiedSetActions;
    std::optional<CElementRows> m_setActions;
    std::optional<CElementRows> m_standEvents;
};
