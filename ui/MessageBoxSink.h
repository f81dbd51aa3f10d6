#pragma once
// What the core tells or asks the user, shown in message boxes over the main window.

#include "platform/MessageSink.h"

class CMessageBoxSink : public IMessageSink
{
public:
    MessageAnswer Show(const QString& text, MessageButtons buttons) override;
    void Beep() override;
};
