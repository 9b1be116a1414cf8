#include "app/App.h"

int main(int argc, char** argv) { return Aisles::RunApp(argc, argv); }
