#include "ui/GameController.h"

// Built without SDL: the keyboard and the mouse drive the windows alone.
class GameController::Listener {};

GameController::GameController(QWidget&) {}

GameController::~GameController() = default;
