#include "shell/StartUp.h"

#include "shell/ProgramSeed.h"
#include "shell/StartUpSequence.h"

namespace lm {

bool StartHeadless(IStateChooser &chooser)
{
    // A folder that cannot be seeded may still hold what the program needs;
    // the configuration's load tells when it does not.
    SeedProgramFolder();
    return TStartUpSequence(chooser).Run();
}

} // namespace lm
