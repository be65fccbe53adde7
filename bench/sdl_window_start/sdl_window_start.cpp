// The start-up benchmark's yardstick: opens an SDL window the way the
// runtime does (X11, no OpenGL), and closes it again.
#include <SDL2/SDL.h>

int main() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("Vantorel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        875, 550, SDL_WINDOW_SHOWN);
  if (!window) return 1;
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
