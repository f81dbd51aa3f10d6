/*
 * Builds a dialog that offers the element types of one kind in a combo box and, once a type is
 * picked, the names of that type's collection in a list. TypesOfKind maps a kind to its types
 * through a fixed table, the constructor sorts them, OnSelchangeType refills the list on each
 * combo change, and accept stores the selected name.
 */
#include "ui/SelectElementDlg.h"

#include "model/ModelTypes.h"
#include "model/MoxDoc.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// One table row: a dialog kind and the type names it offers.
struct CSelectKind
{
    int kind;
    std::initializer_list<const char*> types;
};

// A kind missing from the table, such as 2 or 3, yields no types, so the combo stays empty.
const CSelectKind kSelectKinds[] = {
    {CSelectElementDlg::kElements, {"container", "fill_rect", "page", "image", "text"}},
    {CSelectElementDlg::kEvents, {"stand_event", "custom_event"}},
    {CSelectElementDlg::kContainers, {"container"}},
};

// The order of a sorted list box: letter case does not count.
void SortForList(QStringList& texts)
{
    // stable_sort keeps names that differ only in letter case in the order they came in.
    std::stable_sort(texts.begin(), texts.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
}

} // namespace

QStringList CSelectElementDlg::TypesOfKind(int kind)
{
    QStringList types;
    for (const CSelectKind& entry : kSelectKinds)
        if (entry.kind == kind)
            for (const char* type : entry.types)
                types << QString::fromLatin1(type);
    return types;
}

CSelectElementDlg::CSelectElementDlg(int kind, CMoxDoc& doc, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_kind(kind)
{
    setWindowTitle(QStringLiteral("Select Element"));
    m_comboType = new QComboBox(this);
    m_listNames = new QListWidget(this);
    m_listNames->setMinimumSize(200, 180);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSelectElementDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select Element Type"), this));
    layout->addWidget(m_comboType);
    layout->addWidget(new QLabel(QStringLiteral("Select Element Name"), this));
    layout->addWidget(m_listNames, 1);
    layout->addWidget(buttons);

    QStringList types = TypesOfKind(m_kind);
    SortForList(types);
    m_comboType->addItems(types);
    // No type is chosen yet, so no names are shown.
    m_comboType->setCurrentIndex(-1);
    // Connected only after the combo is filled and reset, so neither of those index changes fills
    // the name list.
    connect(m_comboType, &QComboBox::currentIndexChanged, this, &CSelectElementDlg::OnSelchangeType);
}

void CSelectElementDlg::OnSelchangeType(int index)
{
    m_listNames->clear();
    // Index -1 means no type is chosen, so the list stays empty.
    if (index < 0)
        return;
    const QString type = m_comboType->itemText(index);
    // The names are the children of the type's collection node, asked for with the collection as
    // both node type and node name.
    const QString collection = GetCollectionName(type);
    QStringList names;
    m_doc.GetRelationChildren(collection, collection, names);
    SortForList(names);
    m_listNames->addItems(names);
}

void CSelectElementDlg::accept()
{
    // An item can be current without being selected; only a selected one counts, otherwise the
    // result stays as it was.
    if (const QListWidgetItem* chosen = m_listNames->currentItem(); chosen && chosen->isSelected())
        m_result = chosen->text();
    QDialog::accept();
}
