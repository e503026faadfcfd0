#include "shell/Application.h"

int main(int argc, char** argv)
{
    return tw::gui::runApplication(argc, argv);
}
