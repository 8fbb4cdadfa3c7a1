"""The sizes of the sample vehicles, shared by the model and the prefab generators so that the
prefabs' wheels, doors and cameras sit on the models' bodies. World units (centimetres), the
game's frame: x forward, y left, z up, the origin on the ground below the body's centre."""

# name: body length, width, height, ground clearance, wheel model, axle offset from the centre
BODIES = {
    "CityBus": (1200, 255, 300, 35, "BusWheel", 330),
    "ArticulatedBus": (1100, 255, 300, 35, "BusWheel", 280),
    "ArticulatedBus_Trailer": (700, 255, 300, 35, "BusWheel", 150),
    "TrolleyBus": (1200, 255, 300, 35, "BusWheel", 330),
    "Sedan": (450, 180, 110, 25, "CarWheel", 135),
    "Pickup": (520, 195, 150, 30, "CarWheel", 165),
    "StreetCar": (1500, 240, 320, 45, "StreetCarAxle", 550),
    "CableCar_California": (850, 240, 280, 40, "CableCarAxle", 250),
}

# name: radius, width
WHEELS = {
    "BusWheel": (52, 30),
    "CarWheel": (32, 20),
    "StreetCarAxle": (34, 150),
    "CableCarAxle": (25, 150),
}

# The road vehicles: their bodies are physics bodies, each with a collision node.
ROAD_VEHICLES = ["CityBus", "ArticulatedBus", "ArticulatedBus_Trailer", "TrolleyBus", "Sedan", "Pickup"]

# The gap between the articulated bus's front section and its trailer, where the collar sits.
TRAILER_GAP = 60


def body_model(name):
    return f"Models/Vehicles/{name}/{name}.model"


def wheel_model(name):
    return f"Models/Vehicles/Wheels/{name}.model"

# The passenger doors: two leaves swinging outwards on hinges at the opening's edges; the opening
# is this wide and a share of the body's height.
DOOR_WIDTH = 110
DOOR_THICKNESS = 4
DOOR_HEIGHT_SHARE = 0.75
DOOR_OPEN_SECONDS = 1.5
# The vehicles whose prefabs have doors.
DOOR_VEHICLES = ["CityBus", "ArticulatedBus", "ArticulatedBus_Trailer", "TrolleyBus", "StreetCar",
                 "CableCar_California"]


def door_height(name):
    return BODIES[name][2] * DOOR_HEIGHT_SHARE


def door_model(name):
    return f"Models/Vehicles/Doors/Door{door_height(name):g}.model"
