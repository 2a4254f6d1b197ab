/*
 * Reads one statement file into a list that lives for this call, so runImport must not keep
 * references to it; true means the file was read, not that anything was stored.
 */
#include "StatementFileImport.h"

#include "core/UserInterface.h"

namespace kestrava {

bool importStatementFile(const std::string& path, StatementSource& source, UserInterface& ui,
                         const std::function<void(StatementList&)>& runImport)
{
    StatementList list;
    switch (source.read(path, list)) {
    case StatementSource::Result::CannotOpen:
        ui.showMessage("Error opening ofx file");
        return false;
    case StatementSource::Result::NoStatement:
        return false;
    case StatementSource::Result::Read:
        break;
    }
    if (runImport)
        runImport(list);
    return true;
}

} // namespace kestrava
