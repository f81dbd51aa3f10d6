#pragma once
// CMoxDoc: the project document. Holds the element templates, the project and its run
// backup as XML stores, and answers every query and edit of the project. Knows no widgets:
// views learn of changes through the document's hint notification.
//
// The class is declared in blocks, each implemented in its own source files.

#include "model/ChildLookup.h"
#include "model/DocHints.h"
#include "model/ElementRecords.h"
#include "model/ModelTypes.h"
#include "model/NamedFont.h"
#include "xml/IndexedXml.h"

#include <QList>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class CActionManager;
class CMoxDoc;

// The "Generate Code" command lives in the generator layer above the document; the program
// installs it so that the menu and the toolbar reach it through CMoxDoc::OnGenerateCode.
class ICodeGenerator
{
public:
    virtual ~ICodeGenerator() = default;
    virtual bool OnGenerateCode(CMoxDoc& doc) = 0;
};

class CMoxDoc
{
public:
    struct CLayerSwitchPlan;

    // Installs the generator (not owned); null removes it.
    void SetCodeGenerator(ICodeGenerator* generator) { m_codeGenerator = generator; }
    // Runs the installed generator; false when it failed or none is installed.
    bool OnGenerateCode() { return m_codeGenerator != nullptr && m_codeGenerator->OnGenerateCode(*this); }

    // ==== Document, schema, relations, properties, navigation and hints ====
    CMoxDoc();
    ~CMoxDoc();
    CMoxDoc(const CMoxDoc&) = delete;
    CMoxDoc& operator=(const CMoxDoc&) = delete;

    // --- Document: lifecycle, files, run mode
    void Init();
    void Reset();
    bool OnNewDocument();
    bool OnOpenDocument(const QString& path);
    bool OnSaveDocument(const QString& path);
    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }
    const QString& GetPathName() const { return m_pathName; }
    void SetPathName(const QString& path) { m_pathName = path; }
    // Folder of the template files; empty = beside the program, then the installed data folder.
    void SetTemplateFolder(const QString& folder) { m_templateFolder = folder; }
    QString FindTemplateFile(const QString& fileName) const;
    int GetMode() const { return m_mode; }
    void SetMode(int mode);
    CActionManager* GetActionManager() { return m_actionManager.get(); }
    CIndexedXml& GetProjectXml() { return m_xmlProject; }
    CIndexedXml& GetTemplatesXml() { return m_xmlTemplates; }
    bool IsTemplatesLoaded() const { return m_templatesLoaded; }
    const QString& GetLinePrefix() const { return m_linePrefix; }

    // --- Schema and path queries
    QString QueryPath(const QStringList& path, bool keepCursor);
    QString QueryPath(const QStringList& path, bool keepCursor, CIndexedXml& store);
    bool WalkPath(const QStringList& path, int index, QString& type, CIndexedXml& store);
    QString FindEntity(const QString& type, const QString& name, bool keepCursor);
    bool EntityExists(const QString& type, const QString& name);
    QString FindRelationNode(const QString& name, const QString& type, bool keepCursor);
    bool EntityTypeExists(const QString& type, bool keepCursor);
    bool RelationTypeExists(const QString& type, bool keepCursor);
    bool GetEntityTypes(QStringList& types);
    bool GetRelationTypes(QStringList& types);
    bool GetEntityNames(const QString& type, QStringList& names);
    QString FindElementType(const QString& name, bool keepCursor);
    // Every element name with its type, the first type holding a name winning as in
    // FindElementType: one pass for walks that ask for many names.
    QHash<QString, QString> GetElementTypesByName();
    QString GetElementType(const QString& name);
    QString FindRelationType(const QString& name, bool keepCursor);

    // --- Relations
    bool FindLink(const QString& parentType, const QString& parentName, const QString& childName, bool keepCursor);
    bool IsLinked(const QString& parentType, const QString& parentName, const QString& childName);
    // Links at positions from..to inclusive; all of them when to < from.
    bool GetRelationChildren(const QString& type, const QString& name, QStringList& names, int from = -1, int to = -2);
    int GetChildCount(const QString& type, const QString& name);
    bool CollectDescendants(const QString& type, const QString& name, QStringList& names, bool includeSelf);
    bool RelationNodeExists(const QString& type, const QString& name);
    bool IsDynamicContainer(const QString& name);
    int CountContainerChildren(const QString& type, const QString& name);
    bool LinkChild(const QString& parentType, const QString& parentName, const QString& childType,
                   const QString& childName);
    bool AddLinkAtCursor(const QString& childName);
    bool LinkToCollection(const QString& type, const QString& name);
    bool InsertLink(const QString& parentType, const QString& parentName, const QString& anchorName,
                    const QString& childName, const QString& childType);
    bool UnlinkChild(const QString& parentType, const QString& parentName, const QString& childName);
    bool UnlinkFromAllParents(const QString& childName);
    bool MoveLinkBefore(const QString& parentType, const QString& parentName, const QString& anchorName,
                        const QString& movedName, const QString& movedType);
    bool RenameLink(const QString& parentType, const QString& parentName, const QString& oldName,
                    const QString& newName);
    bool LinkExistingElement(const QString& parentType, const QString& parentName, const QString& type,
                             const QString& name, const QString& beforeName);
    bool AddRelationNode(const QString& type, const QString& name);
    bool AddRelationNodeAtCursor(const QString& name);
    bool CreateRelationNode(const QString& type, const QString& name, bool always);
    bool DeleteRelationNode(const QString& type, const QString& name);
    bool RenameRelationNode(const QString& type, const QString& oldName, const QString& newName);

    // --- Properties (below the current element of a store)
    QString ReadAttrValue(const QStringList& path, bool tagFlag, CIndexedXml& store);
    bool SetAttrValue(const QStringList& path, CIndexedXml& store, const QString& value);
    bool SetProjectAttrValue(const QStringList& path, const QString& value);
    bool SetAttrValues(const QStringList& keys, const QStringList& values);
    QString GetAttrComboText(const QStringList& path, bool tagFlag, CIndexedXml& store);
    // The value as the user sees it: option text, font name or layer name for choice kinds.
    QString GetMappedAttrValue(const QStringList& path, bool tagFlag, CIndexedXml& store, QStringList* lists = nullptr);

    // --- Properties by element
    QString GetElementValue(const QString& type, const QString& name, const QString& key);
    QString GetElementComboText(const QString& type, const QString& name, const QString& key);
    QString GetElementProperty(const QString& type, const QString& name, const QString& key, const QString& field);
    // The values of several properties of one element, each as GetElementProperty gives it, found
    // with one search for the element; false (values empty) when there is no such element.
    bool GetElementValues(const QString& type, const QString& name, const QStringList& keys, QStringList& values);
    bool SetElementProperty(const QString& type, const QString& name, const QString& key, const QString& field,
                            const QString& value);
    // Where some properties' values of one element lie in the project, found once to be read
    // and written again without a search: true until TreeGeneration() changes.
    struct CValuePlaces
    {
        std::vector<int32_t> values; // per key, its value element; 0 when missing
        QStringList kinds;           // per key, its kind
        bool plain = true;           // no key is a choice, whose value reads as other text
    };
    // false (every place 0) when there is no such element.
    bool FindValuePlaces(const QString& type, const QString& name, const QStringList& keys, CValuePlaces& places);
    // The stored text of a value element; "" for 0.
    QString ReadValueAt(int32_t place) const;
    // Sets the text of many value elements in one edit of the store, so that texts that change
    // length move the rest of the project once. Returns how many were written.
    int WriteValuesAt(std::vector<CXmlTextWrite> writes) { return m_xmlProject.SetTextsAt(std::move(writes)); }
    // Changes whenever the project's tree does (not its texts): places found stay true until then.
    uint64_t TreeGeneration() const { return m_projectLookup.Generation(); }
    // Four strings per property: key, kind, value, title. A choice's value is the option its
    // stored position names or, when it names none, the stored text and why, which is no option.
    bool GetElementProperties(const QString& type, const QString& name, QStringList& rows);
    void GetPropertyList(const QString& type, const QString& name, const QString& key, QStringList& items);
    bool ClearPropertyList(const QString& type, const QString& name, const QString& key);
    bool AddPropertyListItems(const QString& type, const QString& name, const QString& key, const QStringList& tags,
                              const QStringList& texts);
    // values: per accepted element one mapped value per key; lists: one list per buttonRange key.
    bool SelectElements(const QString& type, const QStringList& keys, const QStringList& filters, QStringList& values,
                        const QString& field, QList<QStringList>& lists);
    bool SelectElements(const QString& type, const QStringList& keys, const QStringList& filters, QStringList& values);
    // The elements SelectElements visits, in its order, each with every property read in one pass.
    bool SelectElementRecords(const QString& type, CElementRecords& records);
    // Where ClearPropertyList leaves its copy of the project.
    static QString GetDeletedListCopyPath();

    // --- Entities and names
    bool CreateEntity(const QString& type, const QString& name, bool always);
    bool AddEntityFromTemplate(const QString& type, const QString& name);
    bool DeleteEntity(const QString& type, const QString& name);
    bool RenameEntity(const QString& type, const QString& oldName, const QString& newName);
    bool RenameReferences(const QString& type, const QString& key, const QString& oldName, const QString& newName);
    bool RenameElement(const QString& type, const QString& oldName, const QString& newName);

    // --- Navigation state
    bool SetTabMode(int tab);
    int GetTabMode() const { return m_tabMode; }
    bool SetAppSelection(const QStringList& path, bool fromPreview);
    bool SetResSelection(const QStringList& path);
    bool SetEventSelection(const QStringList& path);
    static bool CopyPathIfChanged(const QStringList& src, QStringList& dest);
    void GetAppSelPath(QStringList& path) const { path = m_appSelPath; }
    void GetResSelPath(QStringList& path) const { path = m_resSelPath; }
    void GetEventSelPath(QStringList& path) const { path = m_eventSelPath; }
    bool IsAppSelPath(const QStringList& path) const { return StringArraysEqual(path, m_appSelPath); }
    bool IsResSelPath(const QStringList& path) const { return StringArraysEqual(path, m_resSelPath); }
    bool IsEventSelPath(const QStringList& path) const { return StringArraysEqual(path, m_eventSelPath); }
    QString GetAppSelType() const;
    QString GetResSelType() const;
    QString GetEventSelType() const;
    QString GetAppSelName() const;
    QString GetResSelName() const;
    QString GetEventSelName() const;
    QString GetAppSelBranchName() const;
    QString GetAppSelPageName() const;
    bool GetCurrentSelection(QString& type, QString& name) const;
    bool SetCurrentSelection(const QString& type, const QString& name);
    bool RenameSelection(const QString& type, const QString& oldName, const QString& newName);
    bool SetConfigSection(const QString& section);
    QString GetConfigSection() const { return m_configSection; }
    void SetCopiedElement(const QString& type, const QString& name);
    QString GetCopiedElementType() const;
    QString GetCopiedElementName() const;
    void SetTreeRebuilding(bool flag) { m_treeRebuilding = flag ? 1 : 0; }
    bool IsTreeRebuilding() const { return m_treeRebuilding != 0; }
    void SetRenamed(bool flag) { m_wasRenamed = flag ? 1 : 0; }
    bool IsRenamed() const { return m_wasRenamed != 0; }
    static void AppendStrings(QStringList& dest, const QStringList& src) { dest += src; }

    // --- Hints
    void AddObserver(IDocObserver* observer);
    void RemoveObserver(IDocObserver* observer);
    // payload null = no payload; otherwise the list lives for the duration of the call.
    void SendHint(int hint, const QStringList* payload);
    void SendHintWithEmptyItem(int hint);
    void SendGridHint(int hint);
    void RefreshPropertyGrid();
    void NotifyDocumentReset();
    void NotifyNameChanged(const QString& oldName, const QString& newName);
    void NotifyPropertyChanged();
    void NotifyElementDeleted(const QString& type, const QString& name);
    void NotifyElementMoved(const QString& parentType, const QString& parentName, const QString& anchorName,
                            const QString& movedName);
    void NotifyElementLinked(const QString& parentType, const QString& parentName, const QString& type,
                             const QString& name);
    void NotifyAppSelection(bool fromPreview);
    void NotifyResSelection();
    void NotifyEventSelection();
    void NotifyRunStarted();
    void NotifyRunStopped();
    void NotifyRunPaused();
    void NotifyRunResumed();

private:
    // Put the project cursor on entity type/name or relation node type/name; false, with
    // the cursor untouched, when it is missing or type or name is empty.
    bool EnterEntity(const QString& type, const QString& name);
    bool EnterRelationNode(const QString& type, const QString& name);
    QString SelectedTypeOf(const QStringList& path) const;
    const QStringList* ActiveSelPath() const;
    QStringList* ActiveSelPath();
    QString GetMappedChoice(const QString& kind, const QString& stored, const QString& key, CIndexedXml& store);
    // The font and layer names a choice maps to, read once per query that needs them.
    struct CChoiceNames
    {
        QStringList fonts;
        QStringList layers;
        bool fontsRead = false;
        bool layersRead = false;
    };
    QString MapChoice(const QString& kind, const QString& stored, const QStringList& options, CChoiceNames& names);
    // Reads the entity the project cursor is on; keys, when given, limits the properties read.
    void ReadElementRecord(CElementRecords& records, CChoiceNames& names, const QStringList* keys);
    bool SelectRecords(const QString& type, const QStringList* keys, CElementRecords& records);
    bool ReplaceElementKeepingPosition(const QString& newName);
    void RenameLinkInNodesOf(const QString& collection, const QString& nodeType, const QString& oldName,
                             const QString& newName);
    void UnlinkFromNodesOf(const QString& collection, const QString& nodeType, const QString& childName);

    int m_treeRebuilding = 0;
    int m_wasRenamed = 0;
    int m_editError = 0;
    QString m_errorName;
    CIndexedXml m_xmlTemplates;
    bool m_templatesLoaded = false;
    int m_tabMode = TAB_CONFIGURE;
    CIndexedXml m_xmlProject;
    CIndexedXml m_xmlBackup;
    bool m_projectLoaded = false;
    QString m_configSection;
    QString m_appCopiedName;
    QString m_appCopiedType;
    QStringList m_appSelPath;
    QString m_resCopiedName;
    QString m_resCopiedType;
    QStringList m_resSelPath;
    QString m_eventCopiedName;
    QString m_eventCopiedType;
    QStringList m_eventSelPath;
    QString m_linePrefix;
    std::unique_ptr<CActionManager> m_actionManager;
    int m_mode = MODE_EDIT;
    bool m_modified = false;
    QString m_pathName;
    QString m_templateFolder;
    std::vector<IDocObserver*> m_observers;

public:
    // ==== end of document, schema, relations, properties, navigation and hints ====

    // ==== Property edits, validation and help texts ====
    // Validates and stores one edited grid row; a PROP_ERR_* code (model/PropertyErrors.h).
    int ApplyPropertyEdit(const QString& type, const QString& name, const QString& key, const QString& kind,
                          const QString& newValue, const QString& oldValue);
    // The first rule that applies decides; records the name a refusal's message shows. layers,
    // when given, receives what the edit does to the pages as a layer switch (PlanLayerSwitch).
    int ValidatePropertyValue(const QString& type, const QString& name, const QString& key, const QString& kind,
                              const QString& newValue, const QString& oldValue, CLayerSwitchPlan* layers = nullptr);
    // The one check of every path that stores a value (the grid, the preview's drag, the
    // choosers): values for keys of the element, judged as Generate judges the project, each by
    // the table of value rules (a choice against its options or the enabled layers), then a
    // text's anchor with the element's other values. PROP_ERR_NONE, or PROP_ERR_VALUE_RULE with
    // the refusal's sentence as GetErrorName.
    int CheckValueRules(const QString& type, const QString& name, const QStringList& keys, const QStringList& values);
    bool IsNameUnused(const QString& name);
    static QString GetErrorText(const QString& name, int code);
    QString GetErrorName() const { return m_errorName; }
    bool SetEditError(int code);
    void ClearEditError() { m_editError = 0; }
    int GetEditError() const { return m_editError; }
    // Editor kind of the row-th property (from 1) of the entity under the project cursor.
    QString GetPropertyKindAt(int row);
    QString GetSelectedPropertyKind(int row);
    QString GetPropertyHelp(int row);

private:
    // The enabled layers, as GetEnabledLayers reads them, but with the switch switchKey read as
    // switchValue.
    QStringList EnabledLayersWith(const QString& switchKey, const QString& switchValue);
    bool GetChoiceOptions(const QString& type, const QString& name, const QString& key, const QString& kind,
                          QStringList& options);
    QString GetPropertyTitleOrKey(const QString& type, const QString& name, const QString& key);
    int CheckContainerIndex(const QString& name, const QString& value);
    int CheckLayerSwitch(const QString& type, const QString& key, const QString& value, CLayerSwitchPlan& plan);
    int CheckRowFormat(const QString& type, const QString& name, const QString& key, const QString& kind,
                       const QString& value);
    int CheckElementRelations(const QString& type, const QString& name, const QString& key, const QString& kind,
                              const QString& value);

public:
    // ==== end of property edits, validation and help texts ====

    // ==== New elements, default names, font list, layers and value helpers ====
    // Result codes of AddNewElement, turned into messages by the tree.
    enum AddElementResult
    {
        ADD_ERR_NONE = 0,
        ADD_ERR_NOT_ALLOWED = 1,    // the selected element refused the link
        ADD_ERR_ALREADY_LINKED = 2, // the name is linked under the selected element already
        ADD_ERR_NO_SELECTION = 3,   // the current tab has no selection
        ADD_ERR_COLLECTION = 4,     // the link into the type's collection failed
        ADD_ERR_RELATION_NODE = 5,  // the type's own relation node was not created
        ADD_ERR_ENTITY = 6,         // no entity (no template, empty type or name, no free name)
    };

    // Default names: the type's prefix and a number from one process-wide counter.
    QString MakeDefaultName(const QString& type);
    QString MakeDefaultSplineName();
    QString MakeDefaultPageName();
    QString MakeDefaultImageName();
    QString MakeDefaultTextName();
    QString MakeDefaultFillName();
    QString MakeDefaultContainerName();
    QString MakeDefaultVideoName();
    QString MakeDefaultFontName();
    QString MakeDefaultActionGroupName();
    QString MakeDefaultTimerActionName();
    QString MakeDefaultSetActionName();
    QString MakeDefaultCustomEventName();
    QString MakeDefaultStandEventName();
    // Whether any entity or relation node of any type bears name.
    bool IsNameTaken(const QString& name);

    // The markup of the type's template attr node with its name value set to name; "" when
    // the templates have no such type.
    QString GetElementTemplate(const QString& type, const QString& name, bool keepCursor);
    // Links a new element under the current selection and creates it; an AddElementResult.
    int AddNewElement(const QString& type, const QString& name);
    int AddNewElementOfType(const QString& type);

    // Font list: one entry per font element in the order of the fonts collection; an
    // entry's position is the fontID of the texts that use it.
    bool AddFont(const QString& name, const QString& fontName, const QString& fontSize, const QString& fontBold,
                 const QString& charSet, const QString& verticalFont, const QString& italic, const QString& strikeout,
                 const QString& underline);
    CNamedFont* ReplaceFont(const QString& name, const QString& fontName, const QString& fontSize,
                            const QString& fontBold, const QString& charSet, const QString& verticalFont,
                            const QString& italic, const QString& strikeout, const QString& underline);
    // name empty: rebuilds the whole list; otherwise adds that font element when missing.
    void LoadFonts(const QString& name);
    // Rebuilds the entry of font element name from its current properties, in place.
    bool RebuildFont(const QString& name);
    void ClearFonts();
    bool RemoveFont(const QString& name);
    bool RenameFont(const QString& oldName, const QString& newName);
    bool FontExists(const QString& name) const;
    CNamedFont* FindFont(const QString& name) const;
    CNamedFont* GetFontAt(int index) const;
    int GetFontIndex(const QString& name) const;
    int GetFontCount() const { return static_cast<int>(m_fontList.size()); }
    void GetFontNames(QStringList& names) const;
    bool GetFontLogFont(const QString& name, CFontDesc& desc) const;
    // Moves the texts' fontIDs to the positions they will have once font name is removed.
    void RenumberTextFonts(const QString& name);

    // Layers layer1 to layer6 and their settings in entity proj/proj.
    bool GetLayerInfo(const QString& layer, uint32_t& width, uint32_t& height);
    bool GetEnabledLayers(QStringList& layers);
    // What an edit of a layer's switch (proj's "layer1_en" to "layer6_en") to value does to the
    // pages, which store their layer as its position among the enabled layers: the pages that
    // move to a new position, with it, and the pages left on a layer it switches off. A page
    // that names no layer before the edit is in neither. False for any other key.
    struct CLayerSwitchPlan
    {
        QList<std::pair<QString, QString>> moved; // page, new stored layer
        QStringList stranded;
    };
    bool PlanLayerSwitch(const QString& type, const QString& key, const QString& value, CLayerSwitchPlan& plan);
    bool GetPageLayers(QStringList& layers);
    bool GetUsedLayers(QStringList& layers);

    // A path stored in the project, made absolute against the project file's folder; an
    // absolute one as it stands. Empty for a relative path of a project never saved.
    QString ResolveProjectPath(const QString& relative) const;
    // A stored file path that is blank or ends in a folder separator names no file: a new
    // image's path is the program's folder and a separator until its picture is chosen.
    static bool NamesNoFile(const QString& stored);

private:
    std::vector<std::unique_ptr<CNamedFont>> m_fontList;

public:
    // ==== end of new elements, default names, font list, layers and value helpers ====

private:
    ICodeGenerator* m_codeGenerator = nullptr;

    // The element proj/section/type/name as WalkPath finds it, found through the lookup; the
    // type when found, with the cursor on it when keepCursor is set.
    QString FindNamedElement(const QString& section, const QString& type, const QString& name, bool keepCursor);
    // The element proj/section, 0 when there is none; kept for the entity and relation sections
    // while the tree stays as it was, as every search by name starts there.
    int32_t FindSection(const QString& section);
    // Finds elements and links of the project by name; follows every edit of the store.
    CChildLookup m_projectLookup{m_xmlProject};
    struct CKnownSection
    {
        uint64_t generation = 0;
        int32_t pos = -1; // -1: not looked up yet
    };
    std::array<CKnownSection, 2> m_knownSections;
};
