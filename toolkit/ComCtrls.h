// The status bar: a row of text panels along a window's edge, described by a collection;
// and the progress bar.
#pragma once

#include <cstdint>

#include "Controls.h"

class TStatusBar;

// One panel of a status bar: its text, width in pixels, and the alignment of the text.
class TStatusPanel : public TCollectionItem {
  DECLARE_CLASS(TStatusPanel, TCollectionItem)
 public:
  using TCollectionItem::TCollectionItem;

  const std::string& Text() const { return text_; }
  void SetText(const std::string& value);
  int Width() const { return width_; }
  void SetWidth(int value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);

 private:
  std::string text_;
  int width_ = 50;
  TAlignment alignment_ = taLeftJustify;
};

// The panels of a status bar, which shows every change at once.
class TStatusPanels : public TCollection {
  DECLARE_CLASS(TStatusPanels, TCollection)
 public:
  explicit TStatusPanels(TStatusBar* statusBar) : statusBar_(statusBar) {}
  TStatusPanel* Items(int index) const { return static_cast<TStatusPanel*>(TCollection::Items(index)); }
  TStatusPanel* Add() { return static_cast<TStatusPanel*>(TCollection::Add()); }

 protected:
  TCollectionItem* CreateItem() override { return new TStatusPanel(this); }
  void Update(TCollectionItem* item) override;

 private:
  TStatusBar* statusBar_;
};

class TStatusBar : public TWinControl {
  DECLARE_CLASS(TStatusBar, TWinControl)
 public:
  explicit TStatusBar(TComponent* owner);
  ~TStatusBar() override;

  TStatusPanels* Panels() const { return panels_; }
  // The text that the window shows in a panel, as the system reports it.
  std::string PanelTextShown(int index);

 protected:
  void CreateParams(TCreateParams& params) override;
  void InitializeWindow() override;

 private:
  friend class TStatusPanels;
  void UpdatePanels();

  TStatusPanels* panels_;
};

// A bar that fills from Min to Max as Position grows. Position stays within the range; while
// a form resource is read it is kept as given and brought within the range once it is read.
class TProgressBar : public TWinControl {
  DECLARE_CLASS(TProgressBar, TWinControl)
 public:
  explicit TProgressBar(TComponent* owner);

  int Min() const { return min_; }
  void SetMin(int value);
  int Max() const { return max_; }
  void SetMax(int value);
  int Position() const { return position_; }
  void SetPosition(int value);
  // Shows done of total, counts that may exceed the range of Position (bytes of many
  // gigabytes): the bar is filled by the share of done in total, empty when total is 0.
  void SetProgress(std::uint64_t done, std::uint64_t total);
  // The position that the window shows, as the system reports it.
  int PositionShown();

  void Loaded() override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void InitializeWindow() override;

 private:
  int Clamped(int value) const;
  void UpdateRange();
  void UpdatePosition();

  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
};
