// The designer: starts the application with an optional project file.

#include "codegen/CodeGenerator.h"
#include "ui/MessageBoxSink.h"
#include "ui/MoxApp.h"

int main(int argc, char** argv)
{
    CMoxApp app(argc, argv);
    CMessageBoxSink messages;
    SetMessageSink(&messages);
    CCodeGenerator generator;
    app.SetCodeGenerator(&generator);
    QStringList args = CMoxApp::arguments();
    args.removeFirst();
    const int status = app.InitInstance(args) ? CMoxApp::exec() : 1;
    SetMessageSink(nullptr);
    return status;
}
