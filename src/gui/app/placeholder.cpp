// Keeps ondrel_gui a non-empty library until the windows arrive.
namespace ondrel::gui {
int kPlaceholder = 0;
}
