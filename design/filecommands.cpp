#include "design/filecommands.h"

#include <algorithm>

#include "design/numtext.h"
#include "design/settings_file.h"

namespace kelmu {

namespace {

constexpr std::string_view kCr = "\r";

// Hourglass for the lifetime of the object; Release() ends it early, before
// a message box.
class BusyCursor {
 public:
  explicit BusyCursor(FileUi& ui) : ui_(ui) { ui_.SetBusyCursor(true); }
  ~BusyCursor() { Release(); }
  void Release() {
    if (busy_) ui_.SetBusyCursor(false);
    busy_ = false;
  }

 private:
  FileUi& ui_;
  bool busy_ = true;
};

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; });
  return out;
}

bool HasDataFileExtension(std::string_view path) {
  const std::string_view last4 = path.size() >= 4 ? path.substr(path.size() - 4) : path;
  return Lower(last4) == kDataFileExtension;
}

std::string SaveFailedText(const std::string& path, std::string_view reason) {
  std::string text = "ﾌｧｲﾙ " + path + " に保存できませんでした。";
  text += kCr;
  text += kCr;
  text += reason;
  text += kCr;
  text += "データは保存されていません。";
  return text;
}

// Asks for a path in the given dialog and applies the checks shared by Open
// and Save As; nullopt when nothing is to be done.
template <typename Choose>
std::optional<std::string> ChooseDataFile(FileUi& ui, Choose&& choose) {
  const std::optional<std::string> path = choose(DesignFileFilter());
  if (!path) return std::nullopt;
  if (!HasDataFileExtension(*path)) {
    ui.ShowWarning("ケルマVer.3のファイルではありません");
    return std::nullopt;
  }
  if (path->empty()) return std::nullopt;
  return path;
}

}  // namespace

std::string LoadFailedText(const std::string& path, std::string_view what, std::string_view reason) {
  std::string text = "ﾌｧｲﾙ " + path + std::string(what);
  text += kCr;
  text += kCr;
  text += reason;
  return text;
}

std::string FileNotFoundText(const std::string& path) {
  return LoadFailedText(path, " が見つかりません。", "ﾊﾟｽ および ﾌｧｲﾙ名を確認してください。");
}

std::string FileUnreadableText(const std::string& path) {
  return LoadFailedText(path, " を読み込めません。",
                        KindOfPath(path) == PathKind::LinkLoop ? kLinkLoopText
                                                               : "ﾌｧｲﾙの読み取りが許可されているか確認してください。");
}

std::string NotDataFileText(const std::string& path) {
  return LoadFailedText(path, " はVQ-MRLﾃﾞｰﾀﾌｧｲﾙとして読み込めません。",
                        "ﾌｧｲﾙが壊れているか、別の形式のﾌｧｲﾙです。");
}

std::vector<DialogFilter> DesignFileFilter() {
  return {
      {std::string(kProgramTitle) + "Ver.3ﾃﾞｰﾀ(*.kl3)", "*.kl3"},
      {"すべてのﾌｧｲﾙ (*.*)", "*.*"},
  };
}

void FileUi::ShowWarning(std::string_view text) {
  if (text.empty()) return;
  ShowMessage(text, kProgramTitle, MessageButtons::Ok, MessageIcon::Exclamation);
}

bool SaveDesignFile(FileSession& s, const std::string& path, PathUse use) {
  BusyCursor busy(s.Ui);
  s.Ui.CollectDesignData(s.Case);

  const std::string bytes = FormatDesignFile(s.Case);
  FileIoError error = FileIoError::None;
  if (!bytes.empty()) error = WriteFileReplacing(path, bytes);
  if (bytes.empty() || error != FileIoError::None) {
    const std::string_view reason =
        bytes.empty() ? "Shift_JISで保存できない文字がデータに含まれています。" : WriteErrorReason(error);
    busy.Release();
    s.Ui.ShowWarning(SaveFailedText(path, reason));
    return false;
  }

  if (use == PathUse::BecomesCurrent) s.State.CurrentFilePath = path;
  // The title names the file that Save will write, whatever was just written.
  const std::string& current = s.State.CurrentFilePath;
  s.Ui.SetWindowTitle(WindowTitle(s.State.TitleSuffix, current, current.empty()));
  // The file holds the case as collected above, and no event has run since:
  // it counts as saved now. The wait lets events through, so what the user
  // changes during it marks the case again and stays marked.
  s.State.Modified = 0;
  s.Ui.WaitSeconds(2);
  busy.Release();
  return true;
}

bool LoadDesignFile(FileSession& s, const std::string& path, PathUse use) {
  BusyCursor busy(s.Ui);
  std::string bytes;
  const FileIoError error = ReadWholeFile(path, bytes, kMaxDesignFileBytes);
  if (error == FileIoError::NotFound) {
    busy.Release();
    s.Ui.ShowWarning(FileNotFoundText(path));
    return false;
  }
  if (error == FileIoError::CannotRead) {
    busy.Release();
    s.Ui.ShowWarning(FileUnreadableText(path));
    return false;
  }

  // Parsed into a copy: the case changes only once the whole file was read.
  DesignCase next = s.Case;
  next.ArbitraryDepth = 0;
  ParseResult parsed;
  if (error == FileIoError::None) parsed = ParseDesignFile(bytes, next);
  if (parsed.Status == ParseStatus::RefusedRevision) {
    busy.Release();
    s.Ui.ShowWarning(kOlderVersionFileText);
    return false;
  }
  if (parsed.Status != ParseStatus::Read) {
    busy.Release();
    s.Ui.ShowWarning(NotDataFileText(path));
    return false;
  }

  busy.Release();
  for (const std::string& notice : parsed.Hh1Notices)
    s.Ui.ShowMessage(notice, "データの読み込み", MessageButtons::Ok, MessageIcon::Information);

  s.Case = std::move(next);
  s.State.LoadedFilePath = path;
  s.State.LoadedFileName = FileNameOfPath(path);
  if (use == PathUse::BecomesCurrent) {
    s.State.CurrentFilePath = path;
    s.Ui.ClearVerdictLines();
  }
  s.Ui.ShowDesignData(s.Case);
  s.Ui.SetWindowTitle(WindowTitle(s.State.TitleSuffix, path, false));
  s.State.Modified = 0;
  return true;
}

bool PromptSaveChanges(FileSession& s) {
  s.State.SaveCancelled = 0;
  std::string text = "このデータは変更されています。";
  text += kCr;
  text += kCr;
  text += "現在の変更内容を保存しますか？";
  // A change typed during the save's wait is asked about as well, before the
  // calling command throws the case away.
  while (s.State.Modified == -1) {
    const MessageAnswer answer =
        s.Ui.ShowMessage(text, kProgramTitle, MessageButtons::YesNoCancel, MessageIcon::Question);
    if (answer == MessageAnswer::No) break;
    if (answer != MessageAnswer::Yes) {
      s.State.SaveCancelled = -1;
      break;
    }
    s.Ui.CollectDesignData(s.Case);
    // Not saved after Yes: stop the command rather than lose the changes.
    if (!SaveDesignFileAs(s)) {
      s.State.SaveCancelled = -1;
      break;
    }
  }
  return s.State.SaveCancelled != -1;
}

bool SaveBasicFile(FileSession& s) {
  const MessageAnswer answer = s.Ui.ShowMessage("データを基本ファイルに保存しますか？", kProgramTitle,
                                                MessageButtons::OkCancel, MessageIcon::Question);
  if (answer != MessageAnswer::Ok) return false;
  return SaveDesignFile(s, s.BasicPath, PathUse::LeavesCurrent);
}

bool OpenDesignFile(FileSession& s) {
  const auto path =
      ChooseDataFile(s.Ui, [&](const std::vector<DialogFilter>& f) { return s.Ui.ChooseOpenPath(f); });
  if (!path) return false;
  return LoadDesignFile(s, *path, PathUse::BecomesCurrent);
}

bool SaveDesignFileAs(FileSession& s) {
  const auto path =
      ChooseDataFile(s.Ui, [&](const std::vector<DialogFilter>& f) { return s.Ui.ChooseSavePath(f); });
  if (!path) return false;
  if (!CheckTargetFile(s.Ui, *path, kFileRevision)) return false;
  return SaveDesignFile(s, *path, PathUse::BecomesCurrent);
}

bool SaveDesignFileInPlace(FileSession& s) {
  if (s.State.CurrentFilePath.empty()) return SaveDesignFileAs(s);
  const std::string path = s.State.CurrentFilePath;
  if (KindOfPath(path) == PathKind::Missing) {
    s.Ui.ShowWarning("ﾌｧｲﾙ " + path + " が見つかりません");
    return false;
  }
  if (!CheckTargetFile(s.Ui, path, kFileRevision)) return false;
  return SaveDesignFile(s, path, PathUse::BecomesCurrent);
}

bool CheckTargetFile(FileUi& ui, const std::string& path, double revision) {
  // Where no file can be the writer tells why; one that is there but cannot
  // be reached is a file whose first line cannot be read.
  if (HoldsNoFile(KindOfPath(path))) return true;
  std::string line;
  if (!ReadFirstLine(path, line)) line.clear();
  if (line.substr(0, 3) != "Z00") {
    ui.ShowWarning("VQ-MRLﾃﾞｰﾀﾌｧｲﾙ ではありません。");
    return false;
  }
  const double fileRevision = NumericValue(DropFirstField(DropFirstField(line)));
  if (!(fileRevision > revision)) return true;

  ui.Beep();
  std::string text = "このファイルは本プログラムより新しいバージョンで作成されています";
  text += kCr;
  text += kCr;
  text += "データを保存すると新バージョンで追加された内容は失われます";
  text += kCr;
  text += kCr;
  text += "続行しますか";
  text += kCr;
  return ui.ShowMessage(text, "VQ-MRL", MessageButtons::YesNo, MessageIcon::Exclamation) ==
         MessageAnswer::Yes;
}

}  // namespace kelmu
