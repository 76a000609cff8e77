#version 330 core
// Paint puddle: a glossy flat pool of "_Color" (set per puddle through its property block) with a soft
// moving sheen.
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;

uniform mat4 u_Model;
uniform mat4 u_View;
uniform mat4 u_Projection;

out vec3 v_Local;
out vec3 v_Normal;
out float v_ViewDepth;

void main() {
    vec4 view = u_View * (u_Model * vec4(a_Position, 1.0));
    gl_Position = u_Projection * view;
    v_Local = a_Position;
    v_Normal = mat3(u_Model) * a_Normal;
    v_ViewDepth = view.z;
}
