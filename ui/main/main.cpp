// The designer: starts the application with an optional project file.

#include "ui/MessageBoxSink.h"
#include "ui/MoxApp.h"

#ifdef ZL_HAVE_CODE_GENERATOR
#include "codegen/CodeGenerator.h"
#endif

int main(int argc, char** argv)
{
    CMoxApp app(argc, argv);
    CMessageBoxSink messages;
    SetMessageSink(&messages);
#ifdef ZL_HAVE_CODE_GENERATOR
    CCodeGenerator generator;
    app.SetCodeGenerator(&generator);
#endif
    QStringList args = CMoxApp::arguments();
    args.removeFirst();
    const int status = app.InitInstance(args) ? CMoxApp::exec() : 1;
    SetMessageSink(nullptr);
    return status;
}
