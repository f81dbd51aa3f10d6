/*
 * Keeps the process-wide sink pointer that SetMessageSink installs and MessageSink reads, and
 * falls back to a sink that prints to stderr when none is installed.
 */
#include "platform/MessageSink.h"

#include <cstdio>

namespace {

class CDefaultMessageSink : public IMessageSink
{
public:
    MessageAnswer Show(const QString& text, MessageButtons buttons) override
    {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        // Answers each question with its accepting button: Ok for Ok and OkCancel boxes, Yes for
        // YesNo and YesNoCancel.
        return buttons == MessageButtons::Ok || buttons == MessageButtons::OkCancel ? MessageAnswer::Ok
                                                                                    : MessageAnswer::Yes;
    }
    void Beep() override {}
};

CDefaultMessageSink g_defaultSink;
IMessageSink* g_sink = nullptr;

} // namespace

void SetMessageSink(IMessageSink* sink) { g_sink = sink; }

IMessageSink& MessageSink() { return g_sink ? *g_sink : g_defaultSink; }
