#!/usr/bin/env python3
"""Writes the sample city of the data set: data/Solvara.vscene with a 3 x 3 grid of streaming
zones, 10000 units a side, and one data/Zones/Zone_<row>_<col>.vzone per zone holding a ground
square over the whole zone and a few blocks, static meshes all with object keys; the scene itself
also holds the player's home, a covered stop and a few trees. The format is described
in docs/formats.md; the models come from tools/make_models.py. With --check nothing is written and
the exit code says whether the files on disk differ."""
import sys
from xml.sax.saxutils import quoteattr

from generated_files import run

ROWS = 3
COLUMNS = 3
ZONE_SIZE = 10000
ZONE_FLOOR = -500
ZONE_CEILING = 3000
LOAD_DISTANCE = 5000
CACHE_IN_MARGIN = 7500
CACHE_OUT_MARGIN = 10000
ENTITY_CLASS = "VisBaseEntity_cl"
BOX_MODEL = "Models\\Box.model"
GROUND_MODEL = "Models\\Ground.model"  # a square of ZONE_SIZE centred on its origin
# Where the blocks stand inside their zone, as fractions of the zone's side, with their size.
BLOCKS = [
    (0.25, 0.25, (12, 8, 20)),
    (0.75, 0.30, (6, 6, 35)),
    (0.50, 0.75, (20, 10, 12)),
]


def numbers(*values):
    return ",".join(str(v) for v in values)


def prop(name, value, indent):
    return f"{indent}<property name={quoteattr(name)} value={quoteattr(value)} />\n"


def shape(key, position, extra, indent="    ", components=()):
    text = f"{indent}<shape class={quoteattr(ENTITY_CLASS)}>\n"
    text += prop("ObjectKey", key, indent + "    ")
    text += prop("Position", numbers(*position), indent + "    ")
    for name, value in extra:
        text += prop(name, value, indent + "    ")
    for class_name, values in components:
        text += f"{indent}    <component class={quoteattr(class_name)}>\n"
        for name, value in values:
            text += prop(name, value, indent + "        ")
        text += f"{indent}    </component>\n"
    return text + f"{indent}</shape>\n"


# The player's home on the loop's south side: where a new game puts him and his pickup, and a place
# he discovers: (key, position, unique id, yaw, component class, its values). They stand in the
# world scene itself, not in a zone, because a new game looks for them as soon as the scene has
# loaded, before any zone streams in. The player starts looking north-east, up the street with his
# pickup parked on it to his right and the traffic light ahead on his left.
HOME_POINTS = [
    ("housePlayer", (15000, 3600, 100), 610001, 45, "SpawnPointComponent",
     [("m_eSpawnType", "SPAWNPOINT_PLAYER"), ("m_szName", "housePlayer")]),
    ("housePickup", (15600, 3600, 0), 610002, 90, "SpawnPointComponent",
     [("m_eSpawnType", "SPAWNPOINT_VEHICLE"), ("m_szName", "housePickup")]),
    ("homeLocation", (15300, 3300, 0), 610003, 90, "LocationComponent",
     [("m_iID", "1"), ("m_bAllowedQuickTrip", "TRUE")]),
]


def home_points_text():
    text = ""
    for key, position, unique_id, yaw, class_name, values in HOME_POINTS:
        extra = [("UniqueID", str(unique_id)), ("Orientation", numbers(yaw, 0, 0))]
        text += shape(key, position, extra, components=[(class_name, values)])
    return text


# A covered stop west of the home, between it and the loop: its roof (object key "rainbox") keeps
# the rain off the ground under it, and the weather gives it its rain-free volume when the scene
# loads.
SHELTER_ROOF = ("rainbox", (14300, 4300, 300), (6, 3, 0.2))
SHELTER_POSTS = [(14020, 4180), (14580, 4180), (14020, 4420), (14580, 4420)]
POST_SCALING = (0.1, 0.1, 3.0)


def shelter_text():
    key, position, scaling = SHELTER_ROOF
    text = shape(key, position, [("ModelFile", BOX_MODEL), ("Scaling", numbers(*scaling))])
    for number, (x, y) in enumerate(SHELTER_POSTS, start=1):
        text += shape(f"shelterPost_{number}", (x, y, 0),
                      [("ModelFile", BOX_MODEL), ("Scaling", numbers(*POST_SCALING))])
    return text


# The ground and the blocks are static meshes: drawn like entities, and the physics' ground and
# walls (docs/formats.md). Positions and scalings as an entity of the same model would have them.
STATIC_MESH_CLASS = "StaticMeshShape"


def static_mesh(key, position, mesh, scaling=None, indent="    "):
    text = f"{indent}<shape class={quoteattr(STATIC_MESH_CLASS)}>\n"
    text += prop("ObjectKey", key, indent + "    ")
    text += prop("MeshFileName", mesh, indent + "    ")
    text += prop("Position", numbers(*position), indent + "    ")
    if scaling:
        text += prop("Scaling", numbers(*scaling), indent + "    ")
    return text + f"{indent}</shape>\n"


# A few trees in the garden behind the home, out of the view a new game starts with, which the
# window tests keep still; as static meshes with the key "tree" the weather gives them their
# vegetation component when the scene loads.
TREE_MODEL = "Models\\Tree.model"
TREES = [(14600, 2600), (15100, 2400), (15600, 2600), (16100, 2500)]


def trees_text():
    return "".join(static_mesh("tree", (x, y, 0), TREE_MODEL) for x, y in TREES)


def ground_and_blocks_text(row, column):
    x0, y0 = column * ZONE_SIZE, row * ZONE_SIZE
    centre = (x0 + ZONE_SIZE // 2, y0 + ZONE_SIZE // 2, 0)
    text = static_mesh(f"Ground_{row}_{column}", centre, GROUND_MODEL)
    for number, (fx, fy, scaling) in enumerate(BLOCKS, start=1):
        position = (int(x0 + fx * ZONE_SIZE), int(y0 + fy * ZONE_SIZE), 0)
        text += static_mesh(f"Block_{row}_{column}_{number}", position, BOX_MODEL, scaling)
    return text


def zone_file(row, column):
    return f"Zones\\Zone_{row}_{column}.vzone"


def zone_text(row, column):
    text = "<?xml version=\"1.0\" ?>\n<zone>\n"
    text += ground_and_blocks_text(row, column)
    text += traffic_lights_text(row, column)
    return text + "</zone>\n"


# Traffic lights: a TrafficController with its lamps as child entities found by object key. The
# path network's points carry these unique ids (tools/make_path_network.py), which is how a light
# finds the points it opens and closes.
TRAFFIC_LIGHT_CLASS = "TrafficController"
LAMP_SCALING = (0.3, 0.3, 0.3)
# Inside each lamp a dark lens a little smaller, which shows while the lamp is off (hidden) and
# which the lamp covers while it is on.
UNLIT_LENS_KEY = "unlit"
UNLIT_LENS_MODEL = "Models\\TrafficLights\\Unlit.model"
UNLIT_LENS_SCALING = (0.26, 0.26, 0.26)
UNLIT_LENS_RISE = 2  # its base above the lamp's, so that it sits in the lamp's middle
POLE_SCALING = (0.2, 0.2, 3.0)
CAR_LAMPS = ("red", "yellow", "green")
WALK_LAMPS = ("stop", "walk")
LAMP_MODELS = {"red": "Red", "yellow": "Yellow", "green": "Green", "stop": "Red", "walk": "Walk"}
# (unique id, object key, zone row and column, position, type, phase, lamps)
# The car light stands at the loop's turn-off to the centre, the walk light where the passengers'
# way crosses the loop beside it; cars wait while pedestrians cross.
TRAFFIC_LIGHTS = [
    (0x5000000000000001, "TrafficLight_1", (0, 1), (15300, 4700, 0),
     "TRAFFIC_CONTROLLER_DEFAULT", "TRAFFIC_PHASE_A", CAR_LAMPS),
    (0x5000000000000002, "TrafficLight_2", (0, 1), (14700, 5900, 0),
     "TRAFFIC_CONTROLLER_WALK", "TRAFFIC_PHASE_B", WALK_LAMPS),
]
LAMP_SPACING = 40  # height between the lamps, the top one at LAMP_TOP
LAMP_TOP = 330


def traffic_light_text(light, indent="    "):
    unique_id, key, _, position, light_type, phase, lamps = light
    inner = indent + "    "
    text = f"{indent}<shape class={quoteattr(TRAFFIC_LIGHT_CLASS)}>\n"
    for name, value in [("ObjectKey", key), ("Position", numbers(*position)), ("UniqueID", str(unique_id)),
                        ("ModelFile", BOX_MODEL), ("Scaling", numbers(*POLE_SCALING)),
                        ("m_eControllerType", light_type), ("m_ePhaseType", phase)]:
        text += prop(name, value, inner)
    for number, lamp in enumerate(lamps):
        lamp_position = (position[0], position[1], LAMP_TOP - number * LAMP_SPACING)
        model = f"Models\\TrafficLights\\{LAMP_MODELS[lamp]}.model"
        text += shape(lamp, lamp_position, [("ModelFile", model), ("Scaling", numbers(*LAMP_SCALING))], inner)
        lens_position = (lamp_position[0], lamp_position[1], lamp_position[2] + UNLIT_LENS_RISE)
        text += shape(UNLIT_LENS_KEY, lens_position,
                      [("ModelFile", UNLIT_LENS_MODEL), ("Scaling", numbers(*UNLIT_LENS_SCALING))], inner)
    return text + f"{indent}</shape>\n"


def traffic_lights_text(row, column):
    return "".join(traffic_light_text(light) for light in TRAFFIC_LIGHTS if light[2] == (row, column))


def scene_text():
    text = "<?xml version=\"1.0\" ?>\n<scene>\n"
    for row in range(ROWS):
        for column in range(COLUMNS):
            x0, y0 = column * ZONE_SIZE, row * ZONE_SIZE
            text += (f"    <zone file={quoteattr(zone_file(row, column))}"
                     f" min=\"{numbers(x0, y0, ZONE_FLOOR)}\""
                     f" max=\"{numbers(x0 + ZONE_SIZE, y0 + ZONE_SIZE, ZONE_CEILING)}\""
                     f" loaddistance=\"{LOAD_DISTANCE}\" cacheinmargin=\"{CACHE_IN_MARGIN}\""
                     f" cacheoutmargin=\"{CACHE_OUT_MARGIN}\" />\n")
    centre = (COLUMNS * ZONE_SIZE // 2, ROWS * ZONE_SIZE // 2, 0)
    text += shape("playerStart", centre, [("Orientation", numbers(90, 0, 0))])
    text += home_points_text()
    text += shelter_text()
    text += trees_text()
    return text + "</scene>\n"


def files():
    text = {"Solvara.vscene": scene_text()}
    for row in range(ROWS):
        for column in range(COLUMNS):
            text[zone_file(row, column).replace("\\", "/")] = zone_text(row, column)
    return {name: content.encode() for name, content in text.items()}


if __name__ == "__main__":
    sys.exit(run(files(), "tools/make_test_city.py", sys.argv[1:]))
