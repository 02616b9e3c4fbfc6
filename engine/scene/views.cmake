# Views, particles and skeletons: the scroll and page views, particle emitters, and skeletal
# animation from our JSON skeletons with text atlases. Included from engine/CMakeLists.txt.
find_package(RapidJSON REQUIRED)

add_library(engine_views STATIC
    scene/ScrollView.cpp
    scene/PageIndicator.cpp
    scene/PageView.cpp
    scene/ParticleConfig.cpp
    scene/ParticleSystem.cpp
    scene/SkeletonAtlas.cpp
    scene/SkeletonData.cpp
    scene/SkeletonPose.cpp
    scene/Skeleton.cpp
)
target_include_directories(engine_views SYSTEM PRIVATE ${RapidJSON_INCLUDE_DIRS} ${RAPIDJSON_INCLUDE_DIRS})
target_link_libraries(engine_views PUBLIC engine_render)
tessaro_warnings(engine_views)
