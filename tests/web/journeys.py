"""Key sequences that drive either build the same way: a Browser from
browser.py or a DesktopGame from desktop.py.  Both count in the game's own
frames and wait on its report, so a sequence reaches the same moments in
both builds.
"""

# Screens as the report names them.
THANKS = "ThankYouScreen"
SDL_SPLASH = "SDLSplashScreen"
MAKER_SPLASH = "MakerSplashScreen"
TITLE = "TitleScreen"
NEW_GAME = "NewGameScreen"
PLAYING = "PlayingGameScreen"
OPTIONS = "OptionsScreen"
HIGH_SCORES = "HighScoresScreen"
NAME_INPUT = "NameInputScreen"
STAFF = "StaffScreen"
HOW_TO_PLAY = "HowToPlayScreen"
DEATH = "GameOverScreen"

# A game's end, waited for in the game's own frames: three lives lost, the
# ending and the staff roll take about 1400 frames after the journey's way
# through the maze, and about 1100 from the start of a game left alone; a
# wait for it fails after about twice the longer.
GAME_FRAMES = 3000

# A typed letter holds the keys off for 10 frames.
TYPING_FRAMES = 14

# The pages before the title, in their order.
START_PAGES = [THANKS, SDL_SPLASH, MAKER_SPLASH]

# A splash ignores keys for 20 frames after the key that skipped the page
# before it; the title likewise.
DEAF_FRAMES = 25

# The title's buttons from the top; the menu wraps round.
TITLE_BUTTONS = ["Start", "Options", "High Scores", "How To Play", "History", "Exit"]
TITLE_BUTTON_Y = 230     # the first button's top
TITLE_BUTTON_STEP = 50   # from one button's top to the next
BUTTON_HEIGHT = 40


def title_button_centre(name):
    """The middle of a title button in frame pixels."""
    return 320, TITLE_BUTTON_Y + TITLE_BUTTON_STEP * TITLE_BUTTONS.index(name) + BUTTON_HEIGHT // 2


def through_start_pages(game):
    """From the thank-you page past both splashes to the title menu, each
    page skipped with Space.  A splash also ends by itself after 200 frames:
    one that did so while a slow browser was not looked at is not waited
    for, the walk goes on from the page the game reports."""
    game.wait_screen(THANKS)
    game.wait_frames(3)
    for _ in range(len(START_PAGES)):
        page = game.screen
        if page == TITLE:
            break
        if page not in START_PAGES:
            raise AssertionError("expected a start-up page or the title, the game reports " + str(page))
        game.tap("Space")
        game.wait_left(page)
        if game.screen != TITLE:
            game.wait_frames(DEAF_FRAMES)
    game.wait_screen(TITLE)
    game.wait_frames(DEAF_FRAMES)


def choose_on_title(game, name):
    """From the title with the first button selected: down to a button and
    Enter.  Waits until the title has gone."""
    for _ in range(TITLE_BUTTONS.index(name)):
        game.hold("Down")
    game.tap("Enter")
    game.wait_left(TITLE)


def enter_name(game, name, frames=None):
    """Waits for the name input at a game's end (a whole game of waiting:
    within that many of the game's frames, for a browser), types the name
    and Enter, and waits for the table."""
    if frames is None:
        game.wait_screen(NAME_INPUT)
    else:
        game.wait_screen_within(NAME_INPUT, frames)
    game.wait_frames(TYPING_FRAMES)
    for letter in name:
        game.tap(letter)
        game.wait_frames(TYPING_FRAMES)
    game.tap("Enter")
    game.wait_screen(HIGH_SCORES)


def start_game(game):
    """From the title with Start selected: Enter, then Z on the new-game
    page; waits until the game is being played."""
    game.tap("Enter")
    game.wait_screen(NEW_GAME)
    game.wait_frames(5)
    game.hold("z", 3)
    game.wait_screen(PLAYING)


def back_to_title(game, ups=0):
    """On a page whose Back button is reached with `ups` presses of Up:
    Back, then wait for the title (which opens with its first button
    selected)."""
    for _ in range(ups):
        game.hold("Up")
    game.tap("Enter")
    game.wait_screen(TITLE)
    game.wait_frames(5)


# The moments whose frames the two builds must show alike: (name, the
# screen that draws the frame, the how-manieth of its frames since it was
# entered).  Each is late enough for the page's fade and deaf frames.
MOMENTS = [
    ("title", TITLE, 20),
    ("options", OPTIONS, 15),
    ("high-scores", HIGH_SCORES, 15),
    ("how-to-play", HOW_TO_PLAY, 15),
    ("play", PLAYING, 60),
]


def visit_moments(game):
    """Title, options, high scores, the first how-to-play page, then a game
    started and left alone for a while; the frames of MOMENTS are captured
    on the way.  The options are left as they were."""
    game.capture(MOMENTS)
    through_start_pages(game)
    for button, moment, ups in (("Options", OPTIONS, 1), ("High Scores", HIGH_SCORES, 0),
                                ("How To Play", HOW_TO_PLAY, 0)):
        for _ in range(TITLE_BUTTONS.index(button)):
            game.hold("Down")
        game.tap("Enter")
        game.wait_screen(moment)
        game.wait_frames(20)
        back_to_title(game, ups)
    start_game(game)
    return {name: game.captured(name) for name, _, _ in MOMENTS}


# A way through the maze in the "Standard" mode that eats more than a
# hundred pellets and all the power pellets but one, so that the score
# beats the table's last row (1000): (arrow, frames to wait after tapping
# it).  Munchor runs 8 pixels a frame, 8 frames a tile, and remembers the
# last arrow until a junction lets him turn; most legs end against a wall,
# where a late or early tap changes nothing.  The first leg turns down at
# the fourth junction on the left: the tap comes between the third
# junction (24 frames) and the fourth (72).
MAZE_ROUTE = [
    ("Left", 40), ("Down", 60),            # along the start row, down at x 4
    ("Left", 30), ("Down", 30),            # to the bottom-left power pellet
    ("Right", 215), ("Up", 30),            # the whole bottom row, its power pellet
    ("Left", 0), ("Up", 56),               # up at x 22 to the start row
    ("Left", 195), ("Up", 95),             # the start row, the left column
    ("Right", 0), ("Up", 56),              # up at x 4
    ("Left", 30), ("Up", 70),              # to the top-left power pellet
    ("Right", 95), ("Down", 30),           # the top row's left half, down at x 10
    ("Right", 130),                        # the whole fourth row
]
