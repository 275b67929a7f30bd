#include "application.h"
#include "commandline.h"
#include "graphicalsession.h"
#include "navigator.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    if (const std::optional<int> status = runCommandLine(argc, argv))
        return *status;
    const std::unique_ptr<QApplication> app = startApplication(argc, argv);
    if (!app)
        return 1;
    identifyApplication();

    Navigator navigator;
    navigator.show(Slope::First);
    // A design handed in, as a file manager opens one, once the first
    // window stands to say why where it cannot be taken.
    if (const std::optional<std::string> design = designToOpen(argc, argv))
        navigator.openDesign(*design);
    return QApplication::exec();
}
