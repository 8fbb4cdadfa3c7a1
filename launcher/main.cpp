#include "launcher/Launcher.h"

int main()
{
    return Launcher::Run(Launcher::Options{});
}
