#pragma once
// The one seam through which core code tells or asks the user something. The user interface
// installs an implementation on message boxes; tests install a recording one.

#include <QString>
#include <QStringList>

enum class MessageAnswer
{
    Ok,
    Yes,
    No,
    Cancel
};

enum class MessageButtons
{
    Ok,
    YesNo,
    YesNoCancel,
    OkCancel
};

class IMessageSink
{
public:
    virtual ~IMessageSink() = default;
    // Shows text with the given buttons and returns the button chosen.
    virtual MessageAnswer Show(const QString& text, MessageButtons buttons) = 0;
    virtual void Beep() = 0;
};

// Installs sink (not owned); null restores the default, which answers Ok/Yes and writes to stderr.
void SetMessageSink(IMessageSink* sink);
IMessageSink& MessageSink();

// Shorthands for the common cases.
inline void ShowMessage(const QString& text) { MessageSink().Show(text, MessageButtons::Ok); }
inline void Beep() { MessageSink().Beep(); }

// A sink that records what it was told and answers from a script; for tests.
class CRecordingMessageSink : public IMessageSink
{
public:
    MessageAnswer Show(const QString& text, MessageButtons) override
    {
        messages << text;
        if (answers.isEmpty())
            return MessageAnswer::Ok;
        return answers.takeFirst();
    }
    void Beep() override { ++beeps; }

    QStringList messages;
    QList<MessageAnswer> answers;
    int beeps = 0;
};
