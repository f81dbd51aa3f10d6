#pragma once
// The Select Element dialog: an element type, then the name of an existing element of it.
// Both lists are shown sorted.

#include <QDialog>
#include <QStringList>

class CMoxDoc;
class QComboBox;
class QListWidget;

class CSelectElementDlg : public QDialog
{
    Q_OBJECT
public:
    // The dialog kinds and the types each offers.
    static constexpr int kElements = 0;   // screen elements
    static constexpr int kEvents = 1;     // stand and custom events
    static constexpr int kContainers = 4; // containers
    static QStringList TypesOfKind(int kind);

    // Offers the elements of doc.
    explicit CSelectElementDlg(int kind, CMoxDoc& doc, QWidget* parent = nullptr);

    // The chosen name; "" until OK is pressed with a name selected.
    const QString& Result() const { return m_result; }
    QComboBox* TypeCombo() const { return m_comboType; }
    QListWidget* NameList() const { return m_listNames; }

    void accept() override;

private:
    void OnSelchangeType(int index);

    QListWidget* m_listNames = nullptr;
    QComboBox* m_comboType = nullptr;
    QString m_result;
    CMoxDoc& m_doc;
    int m_kind = 0;
};
