// Platform operations not built yet.
#include "platform/backend.h"
#include "platform/fonts.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace qorv {

void CreateScreen(int16_t, int16_t, int16_t) {}
void SetPaletteEntry(int16_t, int16_t, int16_t, int16_t) {}
void ClearScreen() {}
void ClearScreen(int16_t) {}
void SetTextColours(std::optional<int16_t>, std::optional<int16_t>) {}
void MoveTextCursor(int16_t, int16_t) {}
int16_t CursorRow() { return 1; }
int16_t CursorColumn() { return 1; }
void PutText(std::string_view, bool) {}
void SelectFont(int32_t) {}
int16_t FontCellWidth() { return 8; }
int16_t FontCellHeight() { return 16; }
void FillBox(int16_t, int16_t, int16_t, int16_t, int16_t) {}
void DrawBox(int16_t, int16_t, int16_t, int16_t, int16_t) {}
void PlotPixel(int16_t, int16_t) {}
void DrawLineBy(int16_t, int16_t, int16_t) {}
void FloodFill(int16_t, int16_t, int16_t) {}
int32_t CopyScreen() { return 1; }
void PasteScreenCopy(int32_t) {}
void ReleaseScreenCopy(int32_t) {}
std::string PollKey() { return ""; }
void FlushKeys() {}
void PaceLoop(int16_t) {}
void ReadTypedLine(std::string& target) { target.clear(); }
void PlayAlertTone() {}
void SetWindowTitle(std::string_view) {}
void SetWindowIcon() {}
void EndProgram() { throw headless::ProgramEnded{0}; }
void OpenTextFile(std::string_view, FileMode) {}
void ReadTextField(std::string& target) { target.clear(); }
void ReadTextLine(std::string& target) { target.clear(); }
void WriteTextLine(std::string_view) {}
int16_t AtEndOfFile() { return -1; }
void CloseTextFile() {}
int16_t PathIsFile(std::string_view) { return 0; }
int16_t PathIsFolder(std::string_view) { return 0; }
void CreateFolder(std::string_view) {}
void RunCommandLine(const CommandLine&) {}
void InstallErrorRoutine(ErrorRoutine) {}
void RaiseError(int16_t) {}
void HandleError() {}
int16_t LastErrorCode() { return 0; }
bool CheckIndex(int index, int upper) { return index >= 0 && index <= upper; }
void AbandonRunningRoutines() { throw ReturnToMainMenu{}; }

}  // namespace qorv

namespace qorv::headless {
void Start() {}
void Type(std::string_view) {}
void PushKey(std::string) {}
std::size_t PendingKeys() { return 0; }
void SetResponder(std::function<std::string()>) {}
void SetErrorBoxAnswer(bool) {}
std::vector<std::string> ErrorBoxMessages() { return {}; }
int ToneCount() { return 0; }
int FlushCount() { return 0; }
std::string WindowTitle() { return ""; }
std::vector<std::string> ViewerRequests() { return {}; }
TextCell CellAt(int, int) { return {}; }
std::string RowText(int) { return ""; }
std::string TextAt(int, int, int) { return ""; }
uint8_t PixelAt(int, int) { return 0; }
void WritePng(const std::string&) {}
}  // namespace qorv::headless
